#include "Classes/BattleScene/Spawner/QMStageController.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kFixtures = QM_TESTS_DIR "/Classes/BattleScene/Spawner/fixtures";

// What the spawner told the battle, stamped with the frame it happened in.
struct Told {
    enum Kind { Enemy, Wave } kind;
    unsigned frame;
    int enemyId = 0;
    bool boss = false;
    float x = 0, y = 0;
};

class QMStageControllerTest : public enginetest::SceneFixture {
protected:
    QMStageControllerTest() : SceneFixture({kFixtures}) {}

    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(QMDataManager::getInstance()->m_StageWaveInfo->ReadWaveInfoFromJson("data/SD_StageWave.json"));
        ObserverCenter::getInstance()->addObserver(this, &QMStageControllerTest::onEvent, EVENT_CREATE_ENEMY);
        ObserverCenter::getInstance()->addObserver(this, &QMStageControllerTest::onEvent, EVENT_NEW_WAVE_START);
        spawner = QMStageController::create();
        spawner->setFieldQuery([this] { return fieldOccupied; });
        scene->addChild(spawner);
    }

    void onEvent(int id, void* data) {
        if (id == EVENT_CREATE_ENEMY) {
            auto* request = static_cast<CreateEnemyPayload*>(data);
            told.push_back({Told::Enemy, frame, request->enemyId, request->isBoss, request->x, request->y});
            if (keepFieldOccupied) fieldOccupied = true;
        } else {
            told.push_back({Told::Wave, frame, 0, *static_cast<bool*>(data)});
        }
    }

    void step(unsigned n) {
        for (unsigned i = 0; i < n; ++i) {
            ++frame;
            frames(1);
        }
    }
    // Steps until the spawner has told `count` things in all, or `limit` frames passed.
    void stepUntilTold(size_t count, unsigned limit = 2000) {
        for (unsigned i = 0; i < limit && told.size() < count; ++i) step(1);
    }

    QMStageController* spawner = nullptr;
    std::vector<Told> told;
    unsigned frame = 0;
    bool keepFieldOccupied = true;
    // Whether the spawned enemies still stand; a spawn fills the field.
    bool fieldOccupied = false;
};

// Frames between two stamps, in seconds at the fixed step.
float seconds(unsigned from, unsigned to) { return static_cast<float>(to - from) / 60.0f; }

TEST_F(QMStageControllerTest, TilesBecomeEnemiesColumnByColumnAtTheirPlaces) {
    spawner->setWaves({3});
    spawner->startStage();
    step(1);

    // Column 0 row 0 is place 1 of the group; column 1 row 1 names place 99,
    // which the group does not fill; column 2 row 0 names its enemy directly.
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0].kind, Told::Enemy);
    EXPECT_EQ(told[0].enemyId, 20005);
    EXPECT_FLOAT_EQ(told[0].x, 380.0f); // 360 + 40 * 0 + 20
    EXPECT_FLOAT_EQ(told[0].y, 240.0f); // 200 + 40 * (2 - 0 - 1): the top row stands higher
    EXPECT_EQ(told[1].enemyId, 20009);
    EXPECT_FLOAT_EQ(told[1].x, 460.0f);
    EXPECT_FLOAT_EQ(told[1].y, 240.0f);
    EXPECT_FALSE(told[0].boss || told[1].boss);
    EXPECT_EQ(told[2].kind, Told::Wave);
    EXPECT_FALSE(told[2].boss);
    EXPECT_EQ(spawner->getWaveIndex(), 1);
    EXPECT_TRUE(spawner->isTimeLineEnd());
}

TEST_F(QMStageControllerTest, BossFlagNeedsHasBossAndTheBossId) {
    spawner->setWaves({4, 2});
    spawner->startStage();
    stepUntilTold(5);

    // Wave 4's map names bossId 20009 without hasBoss: no boss. Wave 2's boss
    // map flags exactly the tile whose enemy is its bossId.
    ASSERT_EQ(told.size(), 5u);
    EXPECT_EQ(told[0].enemyId, 20009);
    EXPECT_FALSE(told[0].boss);
    EXPECT_EQ(told[2].kind, Told::Wave);
    EXPECT_TRUE(told[2].boss);
    EXPECT_EQ(told[3].enemyId, 20004);
    EXPECT_FALSE(told[3].boss);
    EXPECT_EQ(told[4].enemyId, 20009);
    EXPECT_TRUE(told[4].boss);
}

TEST_F(QMStageControllerTest, TimelineOfGroupsWavesAndTheDelayedBoss) {
    spawner->setWaves({1, 2});
    spawner->startStage();
    stepUntilTold(7);

    // Three one-enemy groups a second apart, the announcement right after the
    // third; then interval 5 + after-time 1 before the boss announcement, and
    // the boss group 2 s after it with no second announcement.
    ASSERT_EQ(told.size(), 7u);
    const std::vector<int> kinds = {Told::Enemy, Told::Enemy, Told::Enemy, Told::Wave,
                                    Told::Wave,  Told::Enemy, Told::Enemy};
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(told[i].kind, kinds[i]) << i;
    EXPECT_EQ(told[0].frame, 1u);
    EXPECT_NEAR(seconds(told[0].frame, told[1].frame), 1.0f, 1.5f / 60);
    EXPECT_NEAR(seconds(told[1].frame, told[2].frame), 1.0f, 1.5f / 60);
    EXPECT_EQ(told[3].frame, told[2].frame);
    EXPECT_FALSE(told[3].boss);
    EXPECT_NEAR(seconds(told[2].frame, told[4].frame), 6.0f, 1.5f / 60);
    EXPECT_TRUE(told[4].boss);
    EXPECT_NEAR(seconds(told[4].frame, told[5].frame), 2.0f, 1.5f / 60);
    step(600);
    EXPECT_EQ(told.size(), 7u);
    EXPECT_TRUE(spawner->isTimeLineEnd());
    EXPECT_EQ(spawner->getWaveIndex(), 2);
}

TEST_F(QMStageControllerTest, AnEmptyFieldBringsTheNextGroupInTheNextFrame) {
    spawner->setWaves({1});
    spawner->startStage();
    step(1);
    ASSERT_EQ(told.size(), 1u);
    step(10);
    EXPECT_EQ(told.size(), 1u); // a second of after-time, the enemy still stands

    fieldOccupied = false;
    step(1);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].frame, 12u);
}

TEST_F(QMStageControllerTest, PausesNestAndShiftTheBossByTheirLength) {
    spawner->setWaves({2});
    spawner->startStage();
    step(1);
    ASSERT_EQ(told.size(), 1u); // the announcement; the boss waits 2 s
    const unsigned announced = told[0].frame;

    // A time stop and the pause dialog hold the spawner together; letting go
    // of one leaves it paused.
    step(30);
    spawner->pauseStage();
    spawner->pauseStage();
    step(30);
    spawner->resumeStage();
    EXPECT_TRUE(spawner->isStagePaused());
    step(30);
    spawner->resumeStage();
    EXPECT_FALSE(spawner->isStagePaused());
    stepUntilTold(2);

    ASSERT_EQ(told.size(), 3u);
    EXPECT_NEAR(seconds(announced, told[1].frame), 3.0f, 1.5f / 60); // 2 s plus the 1 s held
}

TEST_F(QMStageControllerTest, StoppingCancelsTheBossWaitingForItsDelay) {
    spawner->setWaves({2});
    spawner->startStage();
    step(30);
    ASSERT_EQ(told.size(), 1u);
    ASSERT_TRUE(spawner->isBossPending());

    spawner->stopStage();
    step(300);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(spawner->isTimeLineEnd());
    EXPECT_FALSE(spawner->isBossPending());
}

TEST_F(QMStageControllerTest, MissingRowsAndMapsAreSkippedAndTheTimelineStillEnds) {
    // Row 5 names a map that does not exist, row 77 is not in the table.
    spawner->setWaves({5, 77, 3});
    spawner->startStage();
    keepFieldOccupied = false;
    stepUntilTold(3, 600);

    ASSERT_EQ(told.size(), 5u); // two announcements for the empty waves, then wave 3
    EXPECT_EQ(told[2].enemyId, 20005);
    EXPECT_TRUE(spawner->isTimeLineEnd());
}

TEST_F(QMStageControllerTest, ABattleWithoutAWaveToSpawnIsNotStartedAndItsTimelineStaysOpen) {
    struct Case {
        const char* name;
        std::vector<int> waves;
    };
    const Case cases[] = {{"no waves", {}}, {"only waves without a row", {77, 78}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMStageController* idle = QMStageController::create();
        idle->setFieldQuery([] { return false; });
        scene->addChild(idle);
        idle->setWaves(c.waves);
        EXPECT_FALSE(idle->hasWaves());
        idle->startStage();
        step(120);
        // Ending at once would be a victory over nothing.
        EXPECT_FALSE(idle->isTimeLineEnd());
        EXPECT_TRUE(told.empty());
    }
    spawner->setWaves({77, 3});
    EXPECT_TRUE(spawner->hasWaves());
}

} // namespace
