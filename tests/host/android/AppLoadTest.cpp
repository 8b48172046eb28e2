// The game started the way a phone starts it: the Java host class loads the
// game's library, whose load hook records the VM and runs the game's app-init
// entry point; a second load makes a new application object in place of the old.

#include "Classes/Foundation/App/QMAppDelegate.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/platform/jni/AppInitHook.h"
#include "engine/platform/jni/JniBridge.h"

#include "support/JavaVmEnvironment.h"

#include <gtest/gtest.h>

// The JVM handles its own SIGSEGV (null checks, safepoints); AddressSanitizer must let it.
extern "C" const char* __asan_default_options() { return "handle_segv=0:detect_leaks=0"; }

namespace {

// Every line since the program started: the JVM loads the library before the
// first test runs.
engine::LogCapture& startLog() {
    static engine::LogCapture capture;
    return capture;
}
const engine::LogCapture& g_startLog = startLog();

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(
    new enginetest::JavaVmEnvironment(QM_HOST_CLASS_PATH, QM_APP_LOAD_NATIVES_PATH));

// The entry point's own line, one per run.
constexpr const char* kEntryLine = "main: app init";

TEST(AppLoadTest, LoadingTheLibraryRunsTheGamesEntryPointOnceAndMakesTheApplicationObject) {
    EXPECT_EQ(engine::appInitEntry(), &quillmere_app_init) << "the game registers its own entry point";
    EXPECT_EQ(g_startLog.count(kEntryLine), 1u);
    EXPECT_FALSE(g_startLog.contains("registered no app-init entry point"));
    ASSERT_NE(QMAppDelegate::getInstance(), nullptr);
    EXPECT_EQ(engine::Application::getInstance(), QMAppDelegate::getInstance());
    EXPECT_EQ(engine::JniBridge::getJavaVM(), enginetest::JavaVmEnvironment::vm());
}

TEST(AppLoadTest, ASecondLoadReplacesTheApplicationObjectAndAsksForJniOnePointFour) {
    const QMAppDelegate* first = QMAppDelegate::getInstance();
    ASSERT_NE(first, nullptr);
    engine::LogCapture log;
    EXPECT_EQ(JNI_OnLoad(enginetest::JavaVmEnvironment::vm(), nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(log.count(kEntryLine), 1u);
    const QMAppDelegate* second = QMAppDelegate::getInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(engine::Application::getInstance(), second) << "the engine drives the new object";
    EXPECT_EQ(engine::JniBridge::getJavaVM(), enginetest::JavaVmEnvironment::vm());
}

} // namespace
