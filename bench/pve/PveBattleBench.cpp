// One whole story battle in the real PvE scene, headless at the fixed step: six heroes of
// the sample game (their main, sub and passive skills), chapter 1 stage 1's waves from its
// tile maps, auto battle on, from the accepted start to the decided result (the submit and
// the result dialog are the server's road, not measured here).
//
//   bench_pve [--benchmark_filter=...]
// Counters: sim_seconds_per_wall_second (simulated battle time over wall time; the aim is
// 1000 or more), mean_ms_per_frame and worst_ms_per_frame (the cost of one director frame,
// HUD included, against the 16.7 ms budget: worst_budget_percent, the aim is under 2;
// worst_fight_ms only over the Battle phase, after the menu switch that builds the
// fight's HUD on cold caches), frames (of the last battle) and won.
// worst_cpu_ms_per_frame is the worst frame in this thread's CPU time: on a
// shared machine the wall-clock worst is often a frame the thread spent
// waiting for a core, not one that cost more.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <time.h>

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/BattleScene/Pve/PvePhase.h"
#include "Classes/BattleScene/Pve/QMPveController.h"
#include "Classes/BattleScene/Pve/QMPveScene.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "engine/app/Director.h"
#include "engine/base/Ref.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "message.pb.h"
#include "tests/support/StoryTeam.h"

namespace {

namespace pb = VevovOveDede::HttpMessage;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr unsigned kFrameLimit = 60 * 600;

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// The player of the battle: six heroes in the story team, 1-1 passed.
void player() {
    support::giveStoryTeamOfSix();
    pb::PBStageRecord record;
    record.set_storytype(STORY_NORMAL);
    record.set_chapterid(110001);
    record.set_stageid(1);
    record.set_stagestate(2);
    PlayerNetData::getInstance()->addStageRecord(record);
}

QMPveScene* freshBattle() {
    engine::SingletonRegistry::resetAll();
    engine::AutoreleasePool::instance().drain();
    engine::UserDefault::setInMemory(true);
    engine::FileUtils::getInstance()->setSearchPaths({std::string(QM_ASSETS_DIR) + "/"});
    engine::registerWidgetReaders();
    QMDataManager::getInstance()->preLoad();
    QMUserSetting::getInstance()->setAutoBattle(true);
    player();
    engine::Director* director = engine::Director::getInstance();
    director->setClock(engine::Director::Clock::Fixed);
    QMPveScene* scene = QMPveScene::createScene();
    director->runWithScene(scene);
    director->mainLoop();
    scene->SetStage(STORY_NORMAL, 110001, 1);
    // The server's yes to the start.
    QMHttpResponse accepted;
    accepted.responseId = pb::OnReqStartStory;
    accepted.data = std::make_unique<pb::OnReqStartStoryData>();
    ObserverCenter::getInstance()->notifyServer(pb::OnReqStartStory, accepted);
    return scene;
}

void WholeStoryBattle(benchmark::State& state) {
    double wallSeconds = 0.0, worstMs = 0.0, worstFightMs = 0.0, worstCpuMs = 0.0;
    unsigned frames = 0, lastFrames = 0, worstFrame = 0;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        QMPveScene* scene = freshBattle();
        engine::Director* director = engine::Director::getInstance();
        state.ResumeTiming();

        unsigned n = 0;
        while (n < kFrameLimit && scene->getController()->getCurStateId() < PVE_RESULT) {
            const double cpuStart = threadCpuMs();
            const auto start = std::chrono::steady_clock::now();
            director->mainLoop();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstCpuMs = std::max(worstCpuMs, threadCpuMs() - cpuStart);
            wallSeconds += ms / 1000.0;
            if (ms > worstMs) worstFrame = n;
            worstMs = std::max(worstMs, ms);
            if (scene->getController()->getCurStateId() == PVE_BATTLE) worstFightMs = std::max(worstFightMs, ms);
            ++n;
        }

        state.PauseTiming();
        won = won && QMGameState::getInstance()->result == BattleResult::Win;
        frames += n;
        lastFrames = n;
        engine::SingletonRegistry::resetAll();
        engine::AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    const double msPerFrame = wallSeconds * 1000.0 / frames;
    state.counters["sim_seconds_per_wall_second"] = (frames / 60.0) / wallSeconds;
    state.counters["mean_ms_per_frame"] = msPerFrame;
    state.counters["worst_ms_per_frame"] = worstMs;
    state.counters["mean_budget_percent"] = 100.0 * msPerFrame / kFrameBudgetMs;
    state.counters["worst_budget_percent"] = 100.0 * worstMs / kFrameBudgetMs;
    state.counters["worst_cpu_ms_per_frame"] = worstCpuMs;
    state.counters["worst_cpu_budget_percent"] = 100.0 * worstCpuMs / kFrameBudgetMs;
    state.counters["frames"] = lastFrames;
    state.counters["won"] = won ? 1 : 0;
    state.counters["worst_frame"] = worstFrame;
    // The worst frame of the fight itself, once the menus have switched.
    state.counters["worst_fight_ms"] = worstFightMs;
    state.counters["worst_fight_budget_percent"] = 100.0 * worstFightMs / kFrameBudgetMs;
}

BENCHMARK(WholeStoryBattle)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
