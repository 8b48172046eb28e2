#pragma once
// The game's application object: what the host drives through the engine's
// four callbacks. Launching sets up the view and the frame loop, the Lua state
// and its init script, seeds the game's generator and runs the start scene,
// which brings up everything else.
//
// The foundation cannot name the layers above it: the start scene comes from
// the navigator ("StartScene"), and what the background and foreground hooks
// owe the server clock comes from the lifecycle hooks; the screens layer
// installs both in the game's app-init entry point (Classes/Screens/QMAppInit).
//
// Main thread only, except installInstance, which runs when the host loads
// the library.

#include "engine/app/Application.h"

#include <lua.hpp>

#include <ctime>
#include <functional>

class QMAppDelegate : public engine::Application {
public:
    static constexpr float kDesignWidth = 1280.0f;
    static constexpr float kDesignHeight = 720.0f;
    static constexpr const char* kViewName = "Quillmere";
    static constexpr const char* kInitScript = "lua/init.lua";

    struct LifecycleHooks {
        std::function<void()> enteredBackground;
        std::function<void()> willEnterForeground;
    };

    // Makes the one application object and keeps it in the static holder; an
    // object the holder held before is deleted.
    static QMAppDelegate* installInstance();
    static QMAppDelegate* getInstance();
    // Deletes the held object (tests).
    static void resetInstance();

    // Outlive the application object; an empty hook does nothing.
    static void setLifecycleHooks(LifecycleHooks hooks);
    // The clock that seeds the game's generator at launch (tests fix it);
    // empty restores the real time.
    static void setSeedClock(std::function<std::time_t()> clock);
    // Registers what the scripts see (the battle's CFun and qm types) in the
    // Lua state, before the init script runs; installed by the app-init entry
    // point, since the surface reads classes above the foundation.
    static void setScriptSurface(std::function<void(lua_State*)> registerSurface);

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    void startLua();
};
