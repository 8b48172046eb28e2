// Start-up to the main menu on loopback, headless at the fixed step: the
// app-init entry point, the start scene's address, the data check, a guest
// login, the server entry, the player-state fetch and the loading scene,
// played by the host's road player against an in-process dev server. The
// baseline is reading every static table once (which the road also does).
//
//   bench_startup [--benchmark_filter=...]
// The last line prints both times in ms and their ratio.

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/App/QMAppDelegate.h"
#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Host/QMDesktopHost.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "devserver/core/DevServer.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "host/desktop/RoadPlayer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

devserver::DevServer* server() {
    // The lambda runs on the first call only, so one server serves each start-up of the run and
    // lives until main() stops it.
    static std::unique_ptr<devserver::DevServer> s = [] {
        devserver::DevServerOptions options;
        // Port 0 makes start() take any free port, so callers must ask port() for the number
        // instead of assuming one.
        options.port = 0;
        options.dataDir = QM_ASSETS_DIR "/data";
        options.passwordIterations = 1000;
        options.seed = 7;
        options.quiet = true;
        auto made = std::make_unique<devserver::DevServer>(options);
        made->start();
        return made;
    }();
    return s.get();
}

const fs::path& writable() {
    // The process id in the name keeps two benches running at the same time out of each other's
    // files. The path is fixed on first use, so it can be wiped and made again under the same
    // name.
    static const fs::path dir =
        fs::temp_directory_path() / ("quillmere_bench_startup_" + std::to_string(static_cast<long>(::getpid())));
    return dir;
}

// Puts the process back to the state before a start-up. The host pointer goes first, then the
// singletons, and the paths are set last so that they land on the FileUtils instance the next run
// uses. The writable directory is emptied as well, otherwise files saved by one start-up would
// change the work of the next; removing a directory that does not exist yet is no error.
void freshProcess() {
    JniFunc::setHost(nullptr);
    QMUIManager::clearRegistrations();
    engine::SingletonRegistry::resetAll();
    fs::remove_all(writable());
    fs::create_directories(writable());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({QM_ASSETS_DIR});
    files->setWritablePath(writable().string());
}

// Plays one start-up; the frames it took, or 0 when the menu did not stand.
unsigned long playToTheMainMenu(QMDesktopHost& host) {
    // This runs inside the timed loop, so the reset counts towards the measured start-up.
    freshProcess();
    // The lambda reads the address when it is called, so it can be registered before
    // setServerAddr() below.
    host.setBaseAddressProvider([] { return HttpTool::getInstance()->getBaseAddress(); });
    JniFunc::setHost(&host);
    HttpTool::getInstance()->setServerAddr("127.0.0.1", server()->port());
    quillmere_app_init();
    engine::Director* director = engine::Director::getInstance();
    director->setClock(engine::Director::Clock::Fixed);
    QMAppDelegate::getInstance()->applicationDidFinishLaunching();
    host::RoadOptions road;
    road.until = "MainMenuScene";
    road.timeoutSeconds = 20;
    host::RoadPlayer player(road);
    player.attach();
    // Counting from 1 keeps 0 free as the sign of failure. The break skips the increment, so
    // leaving during the third pass returns 3, the number of main loops run.
    unsigned long frame = 1;
    for (;; ++frame) {
        director->mainLoop();
        if (!player.afterFrame(frame)) break;
        player.pace();
    }
    return player.exitCode() == 0 ? frame : 0;
}

void StartupToMainMenu(benchmark::State& state) {
    QMDesktopHost host;
    unsigned long frames = 0;
    for (auto _ : state) {
        frames = playToTheMainMenu(host);
        if (frames == 0) {
            // Leaving the loop early is allowed only after SkipWithError(), which also marks the
            // result as failed.
            state.SkipWithError("the main menu did not stand");
            break;
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    // The host is a local of this function, so the pointer JniFunc holds has to be cleared before
    // it goes out of scope.
    freshProcess();
}

void PreLoadAllTables(benchmark::State& state) {
    // Setup and cleanup stand outside the loop here, so only preLoad() is timed.
    freshProcess();
    for (auto _ : state) {
        QMDataManager::getInstance()->preLoad();
    }
    freshProcess();
}

// Prints the usual console report and keeps the two times on the side, because the ratio can be
// worked out only after both benchmarks have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates such as mean and median are passed over; with repetitions the last one's
            // time is kept.
            if (run.run_type != Run::RT_Iteration) continue;
            // The adjusted time is in the run's own unit: 2500 in microseconds gives 2500 * 1e3 /
            // 1e6 = 2.5 ms.
            const double ms = run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.benchmark_name().find("StartupToMainMenu") != std::string::npos) startup_ = ms;
            if (run.benchmark_name().find("PreLoadAllTables") != std::string::npos) tables_ = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A time stays 0 until its benchmark has reported, so a filter that picks only one prints
        // no ratio.
        if (startup_ > 0 && tables_ > 0) {
            std::printf("start-up to the main menu: %.1f ms, table load: %.1f ms, ratio %.1f\n", startup_, tables_,
                        startup_ / tables_);
        }
    }

private:
    double startup_ = 0;
    double tables_ = 0;
};

} // namespace

// Wall time is used because much of the road is spent waiting for the server's threads, which this
// thread's CPU time would not show.
BENCHMARK(StartupToMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(PreLoadAllTables)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    engine::setLogThreshold(engine::LogLevel::Error);
    engine::UserDefault::setInMemory(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    server()->stop();
    // The last freshProcess() leaves an empty directory behind, so it is removed here.
    fs::remove_all(writable());
    return 0;
}
