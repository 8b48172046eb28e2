#pragma once
// What the desktop host draws with: an SDL2 window with a GLES 3 context, or
// an off-screen EGL context for screenshots, and the GPU renderer on it; PNG
// screenshots of chosen frames. Made only when the command line asks to draw.
//
// Start-up order: create (the context; a failure is a clear error here,
// never a crash later), prepareView before the application launches (the
// view gets the window's frame size), attach after it (the renderer takes the
// view's design area). Every frame: pumpEvents before the director's frame,
// frameDone after it. GL is used on the main thread only.

#include "engine/base/Geometry.h"
#include "host/desktop/RenderOptions.h"

#include <atomic>
#include <memory>
#include <string>

namespace engine {
class EglContext;
class GLRenderer;
struct Image;
} // namespace engine

namespace host {

class RenderHost {
public:
    static std::unique_ptr<RenderHost> create(const RenderOptions& options, std::string& error);
    ~RenderHost();

    void prepareView();
    void attach();
    // Hands window input to the game; false once the window was closed.
    bool pumpEvents();
    // Screenshots and presenting after the director's frame `frame` (from 1).
    void frameDone(unsigned long frame);
    // After the last frame of a --frames run: its screenshot when no frame was chosen.
    void finished(unsigned long lastFrame);
    // Shows the paused frame until the window closes or a stop is asked for.
    void holdFrame(unsigned long frame, const std::atomic<bool>& stop);
    bool isPausedAt(unsigned long frame) const { return options_.pauseAt && *options_.pauseAt == frame; }

    // Writes a picture as PNG; false (logged) when it can not.
    static bool writePng(const std::string& path, const engine::Image& image);

private:
    explicit RenderHost(const RenderOptions& options);
    bool startWindow(std::string& error);
    bool startOffscreen(std::string& error);
    void screenshot(unsigned long frame);

    RenderOptions options_;
    void* window_ = nullptr; // SDL_Window
    void* glContext_ = nullptr; // SDL_GLContext
    std::unique_ptr<engine::EglContext> egl_;
    std::unique_ptr<engine::GLRenderer> renderer_;
    engine::Size frameSize_;
    bool mouseDown_ = false;
    unsigned long lastShot_ = 0;
};

} // namespace host
