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
    // After the last frame of a --frames run: its screenshot when no frame was
    // chosen and no road step was taken.
    void finished(unsigned long lastFrame);
    // With --screenshot and no frames chosen, a played road is pictured step by step.
    bool picturesSteps() const {
        return !options_.screenshotDir.empty() && options_.screenshotAt.empty() && options_.screenshotEvery == 0;
    }
    // The frame just played as "step-012-MainMenuScene.png" (before frameDone presents it).
    void pictureStep(int number, const std::string& scene, unsigned long frame);
    // Off-screen, a road pictured step by step needs only the frames of its
    // steps: the director then draws nothing, and each step's frame is drawn
    // when it is pictured (a blurred backdrop taken from the director's
    // renderer in between is left out). Before attach.
    void drawOnlySteps() { onlySteps_ = !window_; }
    // Says how many steps were pictured, and where.
    void reportSteps() const;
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
    bool writeFrame(const std::string& fileName);
    void drawFrame();

    RenderOptions options_;
    void* window_ = nullptr; // SDL_Window
    void* glContext_ = nullptr; // SDL_GLContext
    std::unique_ptr<engine::EglContext> egl_;
    std::unique_ptr<engine::GLRenderer> renderer_;
    engine::Size frameSize_;
    bool mouseDown_ = false;
    unsigned long lastShot_ = 0;
    int stepShots_ = 0;
    bool onlySteps_ = false;
    unsigned long drawnFrame_ = 0;
};

} // namespace host
