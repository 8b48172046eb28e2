#pragma once
// The seam through which objects that a GPU renderer mirrors (textures,
// programs, render targets) say they are gone, so the renderer deletes its GL
// objects with their owner. Only a renderer that holds GL objects installs a
// listener; with none installed the calls do nothing.

namespace engine {

class Program;
class Texture2D;

class GpuResourceListener {
public:
    virtual ~GpuResourceListener() = default;
    virtual void textureDestroyed(const Texture2D* texture) = 0;
    virtual void programDestroyed(const Program* program) = 0;
    virtual void targetDestroyed(int target) = 0;
};

class GpuResources {
public:
    // One listener at a time (the live GPU renderer); null removes it.
    static void setListener(GpuResourceListener* listener);
    static GpuResourceListener* listener();

    static void textureDestroyed(const Texture2D* texture);
    static void programDestroyed(const Program* program);
    static void targetDestroyed(int target);
};

} // namespace engine
