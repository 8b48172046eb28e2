#pragma once
// An OpenGL ES 3 context with no window: EGL on Mesa's surfaceless platform
// (llvmpipe where there is no GPU), made current on the calling thread.
// Drawing goes to framebuffers the renderer makes; there is no default one.
// Made and used on the main thread only.

#include <memory>
#include <string>

namespace engine {

class EglContext {
public:
    // Null with `error` set when EGL, the platform or a GLES 3 context cannot start.
    static std::unique_ptr<EglContext> create(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool makeCurrent();
    // Under the leak checker (ASan builds), keeps every library loaded so far
    // loaded to the end of the process; elsewhere nothing. A driver unloaded
    // when its context ends leaves its own allocations reported as
    // "<unknown module>", where the checker's suppressions cannot name it.
    // Called before the context ends; a host ending a context of its own
    // (SDL's) calls it too.
    static void keepDriversLoaded();
    // The driver's renderer and version strings ("llvmpipe ...", "OpenGL ES 3.2 Mesa ...").
    const std::string& description() const { return description_; }

private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string description_;
};

} // namespace engine
