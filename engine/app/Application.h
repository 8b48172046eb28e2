#pragma once
// The base of the game's application object: the four callbacks a host drives.
// Exactly one application object is current: the newest one constructed (the
// game's app-init entry point makes it); destroying it clears the slot.

#include <functional>

namespace engine {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The current application object, or null before the app-init entry point
    // made one.
    static Application* getInstance();

    // Called before the rendering surface exists; the game sets its
    // attributes here with setGLContextAttrs.
    virtual void initGLContextAttrs() {}
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // Once the rendering surface exists; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine

// The game's app-init entry point: makes the application object. The game
// defines it once; a host calls it once at start before driving the
// application. On Android the library's load hook runs it, through the entry
// the game registers with engine::AppInitRegistration (AppInitHook.h).
extern "C" void quillmere_app_init();
