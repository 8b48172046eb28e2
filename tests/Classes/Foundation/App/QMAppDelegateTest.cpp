// Launching the application object on a fresh director: the view and the
// frame loop it sets, the start scene it runs whatever the init script does,
// the seed of the game's generator, and the two lifecycle hooks.

#include "support/ProcessState.h"
#include "support/TempFolder.h"
#include "Classes/Foundation/App/QMAppDelegate.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Data/QMRandom.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/lua/LuaEngine.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Every test launches on a reset process with its own script folder, a fixed seed clock and a
// start scene that counts its creations. The app pointer is not owned here: the class holds the
// object, and TearDown drops it through resetInstance().
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first because it would undo the search path and the scene registration
        // made below.
        resetAll();
        scripts = enginetest::testTempFolder("app_delegate");
        // Clears what an interrupted run may have left, so an old init script cannot be picked up.
        std::filesystem::remove_all(scripts);
        std::filesystem::create_directories(scripts / "lua");
        engine::FileUtils::getInstance()->setSearchPaths({scripts.string()});
        // The factory captures this fixture, so resetAll() in TearDown has to clear the
        // registration before the fixture is gone.
        QMUIManager::registerScene("StartScene", [this] {
            ++startScenes;
            engine::Scene* s = engine::Scene::create();
            s->setName("StartScene");
            return s;
        });
        QMAppDelegate::setSeedClock([] { return std::time_t{1700000000}; });
        app = QMAppDelegate::installInstance();
    }
    void TearDown() override {
        QMAppDelegate::resetInstance();
        QMAppDelegate::setSeedClock({});
        QMAppDelegate::setLifecycleHooks({});
        QMAppDelegate::setScriptSurface({});
        resetAll();
        std::filesystem::remove_all(scripts);
    }
    static void resetAll() {
        QMUIManager::clearRegistrations();
        enginetest::resetProcessState();
    }
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before a launch reads it.
    void writeInit(const std::string& code) { std::ofstream(scripts / "lua" / "init.lua") << code; }
    // Steps one frame before asking for the scene, and gives an empty name when none runs, so
    // callers can compare without a null check.
    std::string runningName() {
        engine::Director::getInstance()->stepFrames(1);
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        return s ? s->getName() : "";
    }

    std::filesystem::path scripts;
    QMAppDelegate* app = nullptr;
    int startScenes = 0;
};

TEST_F(AppDelegateTest, LaunchSetsTheViewAndRunsTheInitScriptThenTheStartScene) {
    writeInit("started = 41 + 1");
    ASSERT_EQ(engine::Application::getInstance(), app);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    engine::Director* director = engine::Director::getInstance();
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "Quillmere");
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), engine::Size(1280, 720));
    // One sixtieth of a second, rounded to a float.
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 0.016666668f);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(runningName(), "StartScene");
    EXPECT_EQ(startScenes, 1);

    // The final 1 asks for one result, which stays on top of the Lua stack; it is read at -1 and
    // popped to leave the stack balanced.
    engine::LuaEngine::getInstance()->executeString("return started", nullptr, nullptr, 1);
    lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
    EXPECT_EQ(lua_tointeger(L, -1), 42);
    lua_pop(L, 1);

    // 1700000000 is what the fixture's clock returns, so the state right after this seeding is the
    // one a launch has to leave behind.
    QMRandom::seed(1700000000);
    const uint64_t expected = QMRandom::state();
    app->applicationDidFinishLaunching(); // a second launch seeds the same way
    EXPECT_EQ(QMRandom::state(), expected);
}

TEST_F(AppDelegateTest, TheScriptSurfaceIsRegisteredBeforeTheInitScriptRuns) {
    // The init script sees what the installed surface registered.
    QMAppDelegate::setScriptSurface([](lua_State* L) {
        lua_pushinteger(L, 7);
        lua_setglobal(L, "surface");
    });
    // If the surface were registered after the script, the global would still be nil here and the
    // integer read below would be 0.
    writeInit("seen = surface");
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    engine::LuaEngine::getInstance()->executeString("return seen", nullptr, nullptr, 1);
    lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
    EXPECT_EQ(lua_tointeger(L, -1), 7);
    lua_pop(L, 1);
}

TEST_F(AppDelegateTest, AViewTheDirectorAlreadyHasStaysInUse) {
    engine::GLView* own = engine::GLView::createWithFrameSize("host view", engine::Size(1920, 1080));
    // The view keeps its own 1920 x 1080 frame and its identity; the launch only gives it the
    // design resolution.
    engine::Director::getInstance()->setOpenGLView(own);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView(), own);
    EXPECT_EQ(own->getDesignResolutionSize(), engine::Size(1280, 720));
}

TEST_F(AppDelegateTest, AMissingOrFailingInitScriptIsLoggedAndTheStartSceneStillRuns) {
    for (const char* script : {"", "error('broken init')"}) {
        SCOPED_TRACE(script);
        // The empty string writes no file, so the first pass covers the missing script and the
        // second the failing one.
        if (*script) writeInit(script);
        // Created inside the loop, so each pass has to log its own error.
        engine::LogCapture capture;
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        EXPECT_TRUE(capture.contains("[lua error]"));
        EXPECT_EQ(runningName(), "StartScene");
        // Gives the second pass a fresh director, so its start scene cannot be the one left from
        // the first.
        engine::Director::resetInstance();
    }
    EXPECT_EQ(startScenes, 2);
}

TEST_F(AppDelegateTest, BackgroundStopsTheFramesAndForegroundRestartsThemAndRunsItsHook) {
    std::vector<std::string> hooks;
    QMAppDelegate::setLifecycleHooks({[&] { hooks.push_back("background"); }, [&] { hooks.push_back("foreground"); }});
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    engine::Director* director = engine::Director::getInstance();
    director->stepFrames(2);
    const auto framesBefore = director->getTotalFrames();

    app->applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    // Asking for frames while the director is stopped must not move the counter; only the return
    // to the foreground lets it grow again.
    director->stepFrames(5);
    EXPECT_EQ(director->getTotalFrames(), framesBefore) << "no frames in the background";

    app->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    director->stepFrames(1);
    EXPECT_GT(director->getTotalFrames(), framesBefore);
    EXPECT_EQ(hooks, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(AppDelegateTest, InstallingAgainReplacesTheHeldObject) {
    // The fixture's app still points to the first object, so the checks use only the new pointer
    // and the two accessors.
    QMAppDelegate* second = QMAppDelegate::installInstance();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(QMAppDelegate::getInstance(), second);
    EXPECT_EQ(engine::Application::getInstance(), second);
}

} // namespace
