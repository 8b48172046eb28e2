/*
 * Checks the battle state shared by the whole process: how rewards add up, what a reset clears and
 * what it keeps, the defaults of a fresh instance, and the growth of the energy pool. Because the
 * tests of the state work on one shared instance, their fixture resets the process state before
 * and after each of them, so a value set in one cannot reach the next. The energy cases call a
 * static function with plain numbers and need neither the instance nor that fixture.
 */
#include "support/ProcessState.h"
#include "Classes/Battle/State/QMGameState.h"

#include "Classes/Battle/AI/QMAutoAI.h"
#include "Classes/Battle/AI/QMPvpAutoAI.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class QMGameStateTest : public ::testing::Test {
protected:
    void SetUp() override { enginetest::resetProcessState(); }
    void TearDown() override { enginetest::resetProcessState(); }
};

TEST_F(QMGameStateTest, AwardsMergeByKindAndKeepTheOrderOfFirstAppearance) {
    QMGameState* state = QMGameState::getInstance();
    state->addAwards(REWARD_CURRENCY, 1, 100);
    state->addAwards(REWARD_CURRENCY, 2, 30);
    // Joins the first entry although another one came in between: 100 + 50 = 150, still at the
    // front of the list.
    state->addAwards(REWARD_CURRENCY, 1, 50);
    state->addAwards(REWARD_FRAG, 1, 5); // same subType, other kind: its own award
    EXPECT_EQ(state->awards,
              (std::vector<Reward>{{REWARD_CURRENCY, 1, 150}, {REWARD_CURRENCY, 2, 30}, {REWARD_FRAG, 1, 5}}));
}

TEST_F(QMGameStateTest, ResetClearsTheBattleAndKeepsTheBattleKindsAndRates) {
    QMGameState* state = QMGameState::getInstance();
    // Bare objects stand in for the scene's nodes: reset only forgets them.
    auto unit = engine::RefPtr<QMUnit>::adopt(new QMUnit());
    auto ship = engine::RefPtr<QMBaseShip>::adopt(new QMBaseShip());
    auto autoAI = engine::RefPtr<QMAutoAI>::adopt(new QMAutoAI());
    auto pvpAutoAI = engine::RefPtr<QMPvpAutoAI>::adopt(new QMPvpAutoAI());
    int spawner = 0;
    // Each field checked as cleared further down first gets a value other than the one expected
    // after the reset, so a field that reset() skipped would show.
    state->mode = GameMode::Pvp;
    state->paused = true;
    state->heroes = {unit.get()};
    state->enemies = {unit.get()};
    state->bullets = {static_cast<QMEnity*>(unit.get())};
    state->aoes = {static_cast<QMEnity*>(unit.get())};
    state->mainSkillCount = 2;
    state->timeStop = true;
    state->energy = 7.5f;
    state->energyRecover = 0.4f;
    state->result = BattleResult::Win;
    state->addAwards(REWARD_CURRENCY, 1, 10);
    state->passNewStage = true;
    state->pveKind = PveKind::Dungeon;
    state->storyType = STORY_HARD;
    state->chapterId = 1102;
    state->stageId = 7;
    state->dungeonType = 3;
    state->dungeonDifficult = 1;
    state->ship = ship.get();
    state->autoAI = autoAI.get();
    // Only the address of the int is of use here: the pointer has to be non-null for its clearing
    // to be visible, and the test never reads through it.
    state->stageController = reinterpret_cast<QMStageController*>(&spawner);
    state->pvpKind = PvpKind::Tower;
    state->opponent = std::make_unique<PvpOpponentData>();
    state->opponentEnergy = 3.0f;
    state->opponentEnergyRecover = 0.6f;
    state->pvpAutoAI = pvpAutoAI.get();
    state->pvpTimeLeft = 42.0f;

    state->reset();

    EXPECT_EQ(state->result, BattleResult::None);
    EXPECT_FALSE(state->paused);
    EXPECT_EQ(state->mainSkillCount, 0);
    EXPECT_FALSE(state->timeStop);
    EXPECT_FALSE(state->ship.isSet());
    EXPECT_EQ(state->energy, 0.0f);
    EXPECT_TRUE(state->heroes.empty());
    EXPECT_TRUE(state->bullets.empty());
    EXPECT_TRUE(state->aoes.empty());
    EXPECT_TRUE(state->enemies.empty());
    EXPECT_TRUE(state->awards.empty());
    EXPECT_EQ(state->chapterId, 0);
    EXPECT_EQ(state->stageId, 0);
    // These two go back to 1 and 2 rather than to zero, the same values a new instance starts
    // with.
    EXPECT_EQ(state->dungeonType, 1);
    EXPECT_EQ(state->dungeonDifficult, 2);
    EXPECT_FALSE(state->autoAI.isSet());
    EXPECT_EQ(state->stageController, nullptr);
    EXPECT_FALSE(state->pvpAutoAI.isSet());
    EXPECT_EQ(state->opponentEnergy, 0.0f);
    EXPECT_EQ(state->pvpTimeLeft, 0.0f);
    EXPECT_EQ(state->opponent, nullptr);

    // The fields from here on outlive a reset, so they may be set before it. Chapter, stage and
    // dungeon choices do not, and have to be set after it.
    EXPECT_EQ(state->mode, GameMode::Pvp);
    EXPECT_EQ(state->pveKind, PveKind::Dungeon);
    EXPECT_EQ(state->storyType, STORY_HARD);
    EXPECT_EQ(state->pvpKind, PvpKind::Tower);
    EXPECT_TRUE(state->passNewStage);
    EXPECT_EQ(state->energyRecover, 0.4f);
    EXPECT_EQ(state->opponentEnergyRecover, 0.6f);
}

TEST_F(QMGameStateTest, TheInstanceIsSharedAndStartsFromTheBattleDefaults) {
    QMGameState* state = QMGameState::getInstance();
    EXPECT_EQ(state, QMGameState::getInstance());
    // A value other than the default of 1 marks the old instance, so the check below fails if
    // resetInstance() lets it through. The pointer is fetched again afterwards instead of being
    // reused.
    state->dungeonType = 3;
    QMGameState::resetInstance();

    state = QMGameState::getInstance();
    EXPECT_EQ(state->mode, GameMode::Pve);
    EXPECT_EQ(state->result, BattleResult::None);
    EXPECT_EQ(state->dungeonType, 1);
    EXPECT_EQ(state->dungeonDifficult, 2);
    EXPECT_EQ(state->energy, 0.0f);
    EXPECT_EQ(state->energyRecover, 0.0f);
    EXPECT_FALSE(state->passNewStage);
    EXPECT_EQ(state->opponent, nullptr);
}

// One recovery step: the result is pool + rate * dt, held at 10. For example, 4 + 0.5 * 2 gives 5,
// and a frame of no length leaves the pool as it was.
struct EnergyCase {
    float pool;
    float rate;
    float dt;
    float expected;
};

class EnergyRecoveryTest : public ::testing::TestWithParam<EnergyCase> {};

TEST_P(EnergyRecoveryTest, GrowsByRateTimesFrameAndStopsAtExactlyTen) {
    const EnergyCase& c = GetParam();
    // Compared exactly, without a tolerance: 9.95 + 0.1 would pass the cap, and the pool has to
    // read 10 itself, not a value close to it.
    EXPECT_EQ(QMGameState::recoverEnergy(c.pool, c.rate, c.dt), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Pools, EnergyRecoveryTest,
                         ::testing::Values(EnergyCase{9.95f, 1.0f, 0.1f, 10.0f}, // crosses the cap
                                           EnergyCase{10.0f, 1.0f, 0.1f, 10.0f}, // stays there
                                           EnergyCase{0.0f, 0.5f, 0.0f, 0.0f}, EnergyCase{4.0f, 0.5f, 2.0f, 5.0f},
                                           EnergyCase{9.5f, 1.0f, 0.5f, 10.0f})); // lands on the cap

} // namespace
