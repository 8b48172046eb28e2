// Auto battle on a manual clock (checkSkill called by the test, one call a "second"): one
// hero fires per check, each hero once per cycle, a hero short of energy keeps its turn, no
// fire in PvE before an enemy is on the field, and in PvP the player's 90016 spends its turn.

#include <gtest/gtest.h>

#include <set>

#include "Classes/Battle/AI/QMAutoAI.h"
#include "Classes/Battle/AI/QMPvpAutoAI.h"
#include "Classes/Battle/BattleFixture.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"

namespace {
using battletest::BattleFixture;

class AutoBattleTest : public BattleFixture {
protected:
    QMBaseHero* ready(int heroId, int slot, UnitCamp camp = UnitCamp::Player) {
        QMBaseHero* h = hero(heroId, slot);
        h->setCamp(camp);
        h->getMainSkill()->setCooldown(0.0f);
        return h;
    }
    // Heroes that have a cast ready (fired and not yet cast), cleared for the next check.
    static std::set<QMBaseHero*> fired(const std::vector<QMBaseHero*>& heroes) {
        std::set<QMBaseHero*> out;
        for (QMBaseHero* h : heroes) {
            if (!h->getMainSkill()->isActive()) continue;
            out.insert(h);
            h->getMainSkill()->setReady(false);
            h->getMainSkill()->setCooldown(0.0f);
        }
        return out;
    }
};

TEST_F(AutoBattleTest, OneHeroFiresASecondAndEachOncePerCycle) {
    const std::vector<QMBaseHero*> heroes = {ready(10002, 0), ready(10003, 1), ready(10005, 2)};
    QMBaseEnemy* e = enemy(20001, {900, 300});
    e->reduceInvulnerable();
    QMGameState::getInstance()->energy = 10;
    auto* ai = QMAutoAI::create();
    field->addChild(ai);
    std::set<QMBaseHero*> cycle;
    for (int check = 0; check < 3; ++check) {
        ai->checkSkill(1.0f);
        const std::set<QMBaseHero*> now = fired(heroes);
        ASSERT_EQ(now.size(), 1u) << check;
        EXPECT_EQ(cycle.count(*now.begin()), 0u) << check;
        cycle.insert(*now.begin());
        QMGameState::getInstance()->energy = 10;
    }
    EXPECT_EQ(cycle.size(), 3u);
    ai->checkSkill(1.0f); // a new cycle
    EXPECT_EQ(fired(heroes).size(), 1u);
}

TEST_F(AutoBattleTest, AHeroShortOfEnergyKeepsItsTurnAndNothingFiresWithoutAnEnemyOnTheField) {
    QMBaseHero* h = ready(10002, 0);
    auto* ai = QMAutoAI::create();
    field->addChild(ai);
    QMGameState::getInstance()->energy = 10;
    QMBaseEnemy* far = enemy(20001, {1400, 300}); // not yet inside x < 1280
    far->reduceInvulnerable();
    ai->checkSkill(1.0f);
    EXPECT_FALSE(h->getMainSkill()->isActive());

    far->setPosition(1100, 300);
    QMGameState::getInstance()->energy = h->getMainSkill()->getCost() - 0.5f;
    ai->checkSkill(1.0f);
    EXPECT_FALSE(h->getMainSkill()->isActive());
    EXPECT_TRUE(ai->getUsed().empty());
    QMGameState::getInstance()->energy = 10;
    ai->checkSkill(1.0f);
    EXPECT_TRUE(h->getMainSkill()->isActive());
    EXPECT_FLOAT_EQ(QMGameState::getInstance()->energy, 10 - h->getMainSkill()->getCost());
}

TEST_F(AutoBattleTest, InPvpTheOpponentAlwaysFiresAndThePlayersSkippedSkillSpendsItsTurn) {
    QMGameState::getInstance()->mode = GameMode::Pvp;
    QMBaseHero* mine = ready(10002, 0);
    QMBaseHero* theirs = ready(10003, 0, UnitCamp::Opponent);
    QMGameState::getInstance()->energy = 10;
    QMGameState::getInstance()->opponentEnergy = 10;
    auto* ai = QMPvpAutoAI::create();
    field->addChild(ai);
    ai->checkSkill(1.0f);
    EXPECT_FALSE(mine->getMainSkill()->isActive()); // the player's side is manual
    EXPECT_TRUE(theirs->getMainSkill()->isActive());
    ai->startPlayerAuto();
    ai->checkSkill(1.0f);
    EXPECT_TRUE(mine->getMainSkill()->isActive());
    mine->getMainSkill()->setReady(false);

    // The player's hero whose main skill is 90016 has its turn and does not fire.
    mine->setDead(true);
    QMBaseHero* skipped = ready(10005, 1);
    ASSERT_EQ(skipped->getMainSkill()->getId(), QMPvpAutoAI::kSkippedPlayerSkill);
    ai->checkPlayerSkill();
    EXPECT_FALSE(skipped->getMainSkill()->isActive());
    EXPECT_FLOAT_EQ(QMGameState::getInstance()->energy, 10 - mine->getMainSkill()->getCost());
}
} // namespace
