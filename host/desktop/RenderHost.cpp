/*
 * Draws the game's frames into an SDL window or an off-screen EGL context and saves chosen ones as
 * PNG files. Creation sets up the context and a GLRenderer of the frame's size; attaching then
 * lends that renderer to the director, unless only road steps are to be pictured, in which case
 * frames are drawn here on demand. Both kinds of screenshot read the pixels back through the same
 * path. Window events become touches and back-key presses for the director's event dispatcher. The
 * renderer has to be released while its context still exists, which fixes the order of teardown.
 */
#include "host/desktop/RenderHost.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/EglContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace host {

RenderHost::RenderHost(const RenderOptions& options) : options_(options) {}

// On failure the half-built host is destroyed on return, and its destructor releases whatever had
// been started. The screenshot folder is made first, so a bad path is reported before any window
// or context is opened.
std::unique_ptr<RenderHost> RenderHost::create(const RenderOptions& options, std::string& error) {
    std::unique_ptr<RenderHost> host(new RenderHost(options));
    if (!options.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (ec) {
            error = "can not make the screenshot folder " + options.screenshotDir + ": " + ec.message();
            return nullptr;
        }
    }
    if (!(options.window ? host->startWindow(error) : host->startOffscreen(error))) return nullptr;
    return host;
}

bool RenderHost::startWindow(std::string& error) {
    // GLES through EGL on X11 too, so the renderer's GLES calls reach this context.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL can not start its video: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Quillmere", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options_.windowWidth, options_.windowHeight, SDL_WINDOW_OPENGL);
    if (!window) {
        error = std::string("SDL can not open a window: ") + SDL_GetError();
        // SDL is shut down here because window_ is still null, and the destructor calls SDL_Quit
        // only when there is a window.
        SDL_Quit();
        return false;
    }
    // Stored before the context is made: if a later step fails, the destructor finds the window,
    // destroys it and quits SDL.
    window_ = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("SDL can not make an OpenGL ES 3 context: ") + SDL_GetError();
        return false;
    }
    glContext_ = context;
    SDL_GL_MakeCurrent(window, context);
    // Swapping does not wait for the display's refresh, so the pace of the run is left to the
    // host's frame loop.
    SDL_GL_SetSwapInterval(0);
    int w = 0, h = 0;
    // The drawable's real size is used from here on, since the window system need not grant the
    // size that was asked for.
    SDL_GL_GetDrawableSize(window, &w, &h);
    frameSize_ = engine::Size(static_cast<float>(w), static_cast<float>(h));
    renderer_ = engine::GLRenderer::create(engine::GLRenderer::Screen::Window, frameSize_, error);
    return renderer_ != nullptr;
}

// With no window to measure, the window size options give the frame size directly, 1280x720 by
// default.
bool RenderHost::startOffscreen(std::string& error) {
    egl_ = engine::EglContext::create(error);
    if (!egl_) return false;
    frameSize_ = engine::Size(static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight));
    renderer_ = engine::GLRenderer::create(engine::GLRenderer::Screen::Offscreen, frameSize_, error);
    return renderer_ != nullptr;
}

RenderHost::~RenderHost() {
    // Asks for an existing director only, since the host may have reset it already and must not
    // bring a new one to life here. The renderer is taken back only if it is still this one, so
    // the director is not left with a dangling pointer.
    if (engine::Director* director = engine::Director::instanceIfExists()) {
        if (director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    }
    // The renderer goes before either kind of context, because freeing GL objects needs the
    // context they belong to.
    renderer_.reset();
    egl_.reset();
    engine::EglContext::keepDriversLoaded();
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        SDL_Quit();
    }
}

void RenderHost::prepareView() {
    engine::Director* director = engine::Director::getInstance();
    if (engine::GLView* view = director->getOpenGLView()) {
        view->setFrameSize(frameSize_);
    } else {
        director->setOpenGLView(engine::GLView::createWithFrameSize("Quillmere", frameSize_));
    }
}

// Sets the frame size again and reads the viewport and design size only now, because launching the
// application may have changed the view. With no view, the design area equals the frame, one unit
// to a pixel.
void RenderHost::attach() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (view) {
        view->setFrameSize(frameSize_);
        renderer_->setScreenLayout(frameSize_, view->getViewport(), view->getDesignResolutionSize());
    } else {
        renderer_->setScreenLayout(frameSize_, engine::Rect(engine::Vec2(), frameSize_), frameSize_);
    }
    // Without a renderer the director's frames draw nothing; drawFrame lends it one for each
    // pictured step. The flag must be set before this point to have that effect.
    if (!onlySteps_) director->setRenderer(renderer_.get());
    std::printf("quillmere: drawing %s at %dx%d\n",
                window_          ? "in a window"
                    : onlySteps_ ? "off-screen, each step"
                                 : "off-screen",
                static_cast<int>(frameSize_.width), static_cast<int>(frameSize_.height));
    std::fflush(stdout);
}

bool RenderHost::pumpEvents() {
    // Off-screen there is no input and nothing to close, so the run goes on.
    if (!window_) return true;
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* events = director->getEventDispatcher();
    SDL_Event e;
    bool open = true;
    // The mouse plays a single finger, so its touches all carry the id 0. The design position is
    // worked out just for the log; the dispatcher is given the screen position.
    auto touch = [&](engine::TouchPhase phase, int x, int y, const char* what) {
        const engine::Vec2 screen(static_cast<float>(x), static_cast<float>(y));
        if (options_.logInput) {
            const engine::Vec2 design = events->screenToDesign(screen);
            std::printf("quillmere: touch %s at %d,%d (design %.1f,%.1f)\n", what, x, y, design.x, design.y);
            std::fflush(stdout);
        }
        events->dispatchScreenTouch(phase, 0, screen);
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // Closing is only noted here; events still queued behind it are delivered before the
            // caller hears of it.
            case SDL_QUIT: open = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    touch(engine::TouchPhase::Began, e.button.x, e.button.y, "began");
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only while the left button is held, as a finger that is not on the
                // screen sends nothing.
                if (mouseDown_) touch(engine::TouchPhase::Moved, e.motion.x, e.motion.y, "moved");
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a press seen here is dropped, so the game gets no ended touch
                // that never began.
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    touch(engine::TouchPhase::Ended, e.button.x, e.button.y, "ended");
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key repeats its down event; skipping repeats gives the game one press and
                // one release.
                if (e.key.keysym.sym == SDLK_ESCAPE && e.key.repeat == 0) {
                    const bool pressed = e.type == SDL_KEYDOWN;
                    if (options_.logInput) {
                        std::printf("quillmere: back key %s\n", pressed ? "pressed" : "released");
                        std::fflush(stdout);
                    }
                    events->dispatchKeyboard(engine::KeyCode::Back, pressed);
                }
                break;
            default: break;
        }
    }
    return open;
}

void RenderHost::frameDone(unsigned long frame) {
    // The two choices add up: every 30 frames plus frame 45 gives 30, 45, 60 and so on. A frame
    // named by both is still written once.
    const bool chosen = options_.screenshotAt.count(frame) != 0 ||
        (options_.screenshotEvery != 0 && frame % options_.screenshotEvery == 0);
    if (!options_.screenshotDir.empty() && chosen) screenshot(frame);
    // Swapping comes after the screenshot because the back buffer's contents are undefined once it
    // has been presented.
    if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void RenderHost::finished(unsigned long lastFrame) {
    // Frames count from 1, so 0 in lastShot_ means no frame screenshot was written, and a
    // lastFrame of 0 means the loop ran no frame.
    if (options_.screenshotDir.empty() || lastShot_ != 0 || stepShots_ != 0 || lastFrame == 0) return;
    if (options_.screenshotAt.empty() && options_.screenshotEvery == 0) screenshot(lastFrame);
}

// The director is not advanced here. Without a window pumpEvents keeps returning true, so only the
// stop flag ends the wait; the short sleep keeps the loop from using a whole processor core.
void RenderHost::holdFrame(unsigned long frame, const std::atomic<bool>& stop) {
    std::printf("quillmere: paused at frame %lu\n", frame);
    std::fflush(stdout);
    // The last frame is in the front buffer; it is drawn again only if the
    // window asks (the renderer keeps nothing to redraw from), so the loop
    // just keeps the window's input flowing.
    while (!stop.load() && pumpEvents()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void RenderHost::screenshot(unsigned long frame) {
    char name[64];
    std::snprintf(name, sizeof name, "frame-%06lu.png", frame);
    if (!writeFrame(name)) return;
    lastShot_ = frame;
    std::printf("quillmere: screenshot %s\n", (std::filesystem::path(options_.screenshotDir) / name).c_str());
    std::fflush(stdout);
}

void RenderHost::reportSteps() const {
    if (stepShots_ == 0) return;
    std::printf("quillmere: %d step screenshots in %s\n", stepShots_, options_.screenshotDir.c_str());
    std::fflush(stdout);
}

// Draws the running scene without advancing it. The notification node comes second, so it lies on
// top, and takes the identity transform, so the scene's camera does not move it. The director has
// the renderer only for the length of this call; leaving it set would make the following director
// frames draw again.
void RenderHost::drawFrame() {
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(renderer_.get());
    renderer_->beginFrame();
    if (engine::Scene* scene = director->getRunningScene()) {
        scene->visit(renderer_.get(), engine::Camera::viewTransform(scene));
    }
    if (engine::Node* top = director->getNotificationNode())
        top->visit(renderer_.get(), engine::AffineTransform::IDENTITY);
    renderer_->endFrame();
    director->setRenderer(nullptr);
}

void RenderHost::pictureStep(int number, const std::string& scene, unsigned long frame) {
    // Several steps may fall on one frame: if steps 4 and 5 both belong to frame 200, step 4 draws
    // it and step 5 just writes the same picture under its own name. The initial 0 in drawnFrame_
    // matches no real frame.
    if (onlySteps_ && drawnFrame_ != frame) {
        drawFrame();
        drawnFrame_ = frame;
    }
    // Scene names are the game's own, but a file name takes only plain characters.
    std::string safe;
    // The cast matters because isalnum is undefined for negative char values, which bytes above
    // 127 can be.
    for (char c : scene) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    char name[96];
    // Cutting the scene name at 60 characters keeps the longest name, 81 characters with an
    // 11-character number, inside the buffer.
    std::snprintf(name, sizeof name, "step-%03d-%.60s.png", number, safe.c_str());
    if (writeFrame(name)) ++stepShots_;
}

// Pixels are four bytes each with alpha last, so the loop below sets bytes 3, 7, 11 and so on. A
// false result, already logged, keeps callers from counting or announcing a picture that was not
// written.
bool RenderHost::writeFrame(const std::string& fileName) {
    engine::Image image;
    if (!renderer_->readPixels(0, image)) {
        engine::logError("quillmere: the frame could not be read back for %s", fileName.c_str());
        return false;
    }
    // The screen is opaque, whatever alpha the blending left in the frame.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return writePng((std::filesystem::path(options_.screenshotDir) / fileName).string(), image);
}

bool RenderHost::writePng(const std::string& path, const engine::Image& image) {
    // Screenshots are written while the game runs: fast over small.
    stbi_write_png_compression_level = 2;
    // Naming one row filter spares stb from trying them all on every row to find the smallest
    // result.
    stbi_write_force_png_filter = 1;
    if (image.empty() ||
        !stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        engine::logError("quillmere: can not write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace host
