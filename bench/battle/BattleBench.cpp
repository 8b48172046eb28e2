// Whole fights headless at the fixed step, on the sample game's tables and skeletons: the
// seeded fight of the tests (three heroes and the ship against five enemies) and a crowd
// (six heroes against forty enemies), each from its seed to its end.
//
//   bench_battle [--benchmark_filter=...]
// Counters: sim_seconds_per_wall_second (simulated battle time over wall time; the aim is
// 1000 or more), logic_ms_per_frame (the mean cost of one frame of battle logic) and
// budget_percent (that cost against a 16.7 ms frame; the aim is under 2), frames (of one
// fight) and won (1 when the heroes won).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "Classes/Battle/Sandbox/QMBattleSandbox.h"
#include "Classes/Battle/Sandbox/QMBattleScenario.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Ref.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "struct.pb.h"

namespace {
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr unsigned kFrameLimit = 60 * 600;

engine::Scene* freshBattle() {
    engine::SingletonRegistry::resetAll();
    engine::AutoreleasePool::instance().drain();
    engine::FileUtils::getInstance()->setSearchPaths({std::string(QM_ASSETS_DIR) + "/"});
    QMDataManager::getInstance()->preLoad();
    auto info = std::make_unique<VevovOveDede::HttpMessage::PBUserBaseInfo>();
    info->set_level(5);
    PlayerNetData::getInstance()->m_BaseInfo = std::move(info);
    engine::Director* director = engine::Director::getInstance();
    director->setClock(engine::Director::Clock::Fixed);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop();
    return scene;
}

// One frame of battle logic: the scheduler's pass (every unit, controller, bullet, buff and
// the sandbox's collision pass and sweep) and the end-of-frame release, without the
// engine's drawing walk.
void logicFrame() {
    engine::Director::getInstance()->getScheduler()->update(1.0f / 60.0f);
    engine::AutoreleasePool::instance().drain();
}

void Fight(benchmark::State& state, QMBattleScenario::Kind kind, bool wholeFrame) {
    engine::Scene* scene = freshBattle();
    engine::Director* director = engine::Director::getInstance();
    double wallSeconds = 0.0;
    unsigned frames = 0, fights = 0, lastFrames = 0;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        QMGameState::getInstance()->reset();
        auto* field = QMBattleSandbox::create();
        scene->addChild(field);
        QMBattleScenario::build(field, kind);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        unsigned n = 0;
        while (n < kFrameLimit && !QMBattleScenario::isOver()) {
            if (wholeFrame)
                director->mainLoop();
            else
                logicFrame();
            ++n;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        state.PauseTiming();
        won = won && QMBattleScenario::isWon();
        frames += n;
        lastFrames = n;
        ++fights;
        field->removeFromParent();
        QMGameState::getInstance()->reset();
        director->mainLoop();
        state.ResumeTiming();
    }
    const double simulated = frames / 60.0;
    const double msPerFrame = wallSeconds * 1000.0 / frames;
    state.counters["sim_seconds_per_wall_second"] = simulated / wallSeconds;
    state.counters["logic_ms_per_frame"] = msPerFrame;
    state.counters["budget_percent"] = 100.0 * msPerFrame / kFrameBudgetMs;
    state.counters["frames"] = lastFrames;
    state.counters["won"] = won ? 1 : 0;
    state.counters["fights"] = fights;
    engine::SingletonRegistry::resetAll();
    engine::AutoreleasePool::instance().drain();
}

void SeededFight(benchmark::State& state) { Fight(state, QMBattleScenario::Kind::SeededFight, false); }
void SixHeroesAgainstFortyEnemies(benchmark::State& state) { Fight(state, QMBattleScenario::Kind::Crowd, false); }
// The same with the director's whole frame, its drawing walk included (no renderer).
void SeededFightWholeFrame(benchmark::State& state) { Fight(state, QMBattleScenario::Kind::SeededFight, true); }
void SixHeroesAgainstFortyEnemiesWholeFrame(benchmark::State& state) {
    Fight(state, QMBattleScenario::Kind::Crowd, true);
}

BENCHMARK(SeededFight)->Unit(benchmark::kMillisecond);
BENCHMARK(SixHeroesAgainstFortyEnemies)->Unit(benchmark::kMillisecond);
BENCHMARK(SeededFightWholeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(SixHeroesAgainstFortyEnemiesWholeFrame)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
