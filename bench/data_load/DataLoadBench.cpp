// Loading every static table of assets/data (QMDataManager::preLoad) against
// a plain RapidJSON DOM parse of the same bytes, files already in memory for
// the baseline and read through the engine for the tables.
//
//   bench_data_load [--benchmark_filter=...]
// The last lines print both times in ms and their ratio (the aim: 3 or less).

#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include "Classes/Data/QMDataManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

// Bare table names; the baseline adds "data/" and ".json". The list has to match the tables
// preLoad reads, or the two times no longer cover the same bytes.
const char* const kTables[] = {
    "SD_Hero",
    "SD_Enemy",
    "SD_Bullet",
    "SD_Skill",
    "SD_StageA",
    "SD_StageB",
    "SD_StageWave",
    "SD_StageDungeon",
    "SD_Aoe",
    "SD_Equip",
    "SD_ChapterA",
    "SD_ChapterB",
    "SD_StageReward",
    "SD_Sound",
    "SD_Guide",
    "SD_ForbiddenWord",
    "SD_RoleAni",
    "SD_Gift",
    "SD_StageEnemyConfig",
    "SD_PayCode",
    "SD_GameConfig",
    "SD_GashProb",
    "SD_EquipEnhance",
    "SD_Quest",
    "SD_ItemSelectSet",
    "SD_PlayerLevelConfig",
    "SD_SpecialItem",
    "SD_PreLoad_Plist",
    "SD_PreLoad_Spine",
    "SD_PreLoad_Sound",
    "SD_TowerLayer",
    "SD_TowerHero",
    "SD_VipConfig",
    "SD_HeroLevelEnhance",
};

// Called by both benchmarks, since a filter may run either one alone. The search path must be set
// before a "data/..." file is read.
void setUp() {
    engine::UserDefault::setInMemory(true);
    engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR});
}

void PreLoadAllTables(benchmark::State& state) {
    setUp();
    auto* data = QMDataManager::getInstance();
    for (auto _ : state) {
        // The manager is kept between iterations, so after the first pass preLoad runs on one that
        // has already loaded.
        data->preLoad();
        benchmark::DoNotOptimize(data->m_HeroInfo->getInfoById(10001));
    }
}

// The files are read before the loop, leaving only parsing in the measured time.
void RawParseOfTheSameBytes(benchmark::State& state) {
    setUp();
    std::vector<std::string> texts;
    for (const char* name : kTables) {
        texts.push_back(engine::FileUtils::getInstance()->getStringFromFile(std::string("data/") + name + ".json"));
    }
    for (auto _ : state) {
        for (const auto& text : texts) {
            // A fresh document for each text, so allocating and freeing its DOM counts towards the
            // baseline.
            rapidjson::Document doc;
            doc.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(doc.IsArray());
        }
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            // The adjusted time is per iteration in the run's own unit; the multiplier is units
            // per second. 12.5 ms gives 12.5 * 1000 / 1000 = 12.5, and 12,500,000 ns gives the
            // same after dividing by 1e9.
            double ms = run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.benchmark_name().find("PreLoad") != std::string::npos) m_load = ms;
            if (run.benchmark_name().find("RawParse") != std::string::npos) m_raw = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Runs after the last report, when both times are known. A time still at 0 means that case did
    // not run, so no ratio is printed and nothing is divided by zero.
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (m_load > 0 && m_raw > 0) {
            std::printf("tables: %.3f ms, raw parse: %.3f ms, ratio %.2f\n", m_load, m_raw, m_load / m_raw);
        }
    }

private:
    double m_load = 0;
    double m_raw = 0;
};

} // namespace

BENCHMARK(PreLoadAllTables)->Unit(benchmark::kMillisecond);
BENCHMARK(RawParseOfTheSameBytes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Set before any table loads, so that lesser log messages neither add to the timings nor break
    // up the results.
    engine::setLogThreshold(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
