// The game's app-init entry point. It lives at the top of the game's layers
// because it wires them: the screens are registered with the navigator before
// the application object exists, so launching finds its start scene.

#include "Classes/Battle/Lua/LuaRegister.h"
#include "Classes/Foundation/App/QMAppDelegate.h"
#include "Classes/Screens/QMScreenCatalog.h"
#include "engine/app/Application.h"
#include "engine/platform/jni/AppInitHook.h"

extern "C" void quillmere_app_init() {
    QMScreenCatalog::install();
    QMAppDelegate::setScriptSurface([](lua_State* L) { LuaRegister::registerAll(L); });
    QMAppDelegate::installInstance();
}

// On a phone the library's load hook runs the entry point; it learns of it here,
// while the library loads.
static const engine::AppInitRegistration registration{&quillmere_app_init};
