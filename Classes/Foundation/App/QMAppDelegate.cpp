#include "Classes/Foundation/App/QMAppDelegate.h"

#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Data/QMRandom.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/lua/LuaEngine.h"
#include "engine/scene/Scene.h"
#include "Classes/Data/QMSingletons.h"

#include <memory>

namespace {

std::unique_ptr<QMAppDelegate>& holder() {
    static std::unique_ptr<QMAppDelegate> app;
    return app;
}

QMAppDelegate::LifecycleHooks& hooks() {
    static QMAppDelegate::LifecycleHooks h;
    return h;
}

std::function<std::time_t()>& seedClock() {
    static std::function<std::time_t()> clock;
    return clock;
}

std::function<void(lua_State*)>& scriptSurface() {
    static std::function<void(lua_State*)> surface;
    return surface;
}

} // namespace

QMAppDelegate* QMAppDelegate::installInstance() {
    engine::logDebug("main: app init");
    // The old object goes first: the engine's current application is the
    // newest one, and destroying the old one afterwards would clear it.
    holder().reset();
    holder() = std::make_unique<QMAppDelegate>();
    return holder().get();
}

QMAppDelegate* QMAppDelegate::getInstance() { return holder().get(); }

void QMAppDelegate::resetInstance() { holder().reset(); }

void QMAppDelegate::setLifecycleHooks(LifecycleHooks h) { hooks() = std::move(h); }

void QMAppDelegate::setSeedClock(std::function<std::time_t()> clock) { seedClock() = std::move(clock); }

void QMAppDelegate::setScriptSurface(std::function<void(lua_State*)> registerSurface) {
    scriptSurface() = std::move(registerSurface);
}

void QMAppDelegate::initGLContextAttrs() { setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8}); }

bool QMAppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        view = engine::GLView::create(kViewName);
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60.0f);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ShowAll);

    // Every layout file names widget types; they are known before the first one is built.
    engine::registerWidgetReaders();
    startLua();

    const auto& clock = seedClock();
    QMRandom::seed(static_cast<long>(clock ? clock() : std::time(nullptr)));

    engine::Scene* start = QMUIManager::getInstance()->createScene("StartScene");
    if (start) {
        director->runWithScene(start);
    } else {
        engine::logError("start-up: no start scene; nothing to run");
    }
    return true;
}

void QMAppDelegate::startLua() {
    // The game's module and userdata types are registered here, before the
    // init script that uses them; a failing script is logged by the engine
    // and start-up goes on.
    engine::LuaEngine* lua = engine::LuaEngine::getInstance();
    if (scriptSurface()) scriptSurface()(lua->getLuaState());
    lua->executeScriptFile(kInitScript);
}

void QMAppDelegate::applicationDidEnterBackground() {
    engine::log("applicationDidEnterBackground");
    engine::Director::getInstance()->stopAnimation();
    if (hooks().enteredBackground) {
        hooks().enteredBackground();
    }
}

void QMAppDelegate::applicationWillEnterForeground() {
    engine::log("applicationWillEnterForeground");
    engine::Director::getInstance()->startAnimation();
    if (hooks().willEnterForeground) {
        hooks().willEnterForeground();
    }
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMAppDelegate", QMSingletons::kApplication,
                                                     &QMAppDelegate::resetInstance};
