// Targeting geometry on the headless battlefield: an enemy's range boundary and its
// priorities, a hero's nearest target and its choice after a kill, the main-skill cell,
// and PvP slot choice.

#include <gtest/gtest.h>

#include <map>

#include "Classes/Battle/AI/QMEnemyAI.h"
#include "Classes/Battle/AI/QMHeroAI.h"
#include "Classes/Battle/BattleFixture.h"
#include "Classes/Battle/Collider/QMCollider.h"

namespace {
using battletest::BattleFixture;

class TargetingTest : public BattleFixture {
protected:
    static QMHeroAI* aiOf(QMBaseHero* h) { return static_cast<QMHeroAI*>(h->getAI()); }
    // Moves a unit so that its body's left edge sits at minX.
    static void leftEdgeAt(QMUnit* u, float minX) {
        u->setPosition(minX + u->getBodyColliderSize().width * 0.5f, u->getPositionY());
    }
    static void attackable(QMUnit* u) {
        while (u->getInvulnerable() > 0) u->reduceInvulnerable();
    }
};

TEST_F(TargetingTest, AnEnemyReachesItsTargetsWhenItsLeftEdgeIsWithinRangeOfTheBorder) {
    field->addShip();
    QMBaseEnemy* e = enemy(20001, {1000, 300}); // priority Ship
    e->getState()->SetBaseValue(StateType::Attack, 1);
    // Range is not a base value: read what the row gave (80) and test around 360 + range.
    const float range = e->getState()->GetValue(StateType::AttackRange);
    struct Case {
        float minX;
        bool target;
    };
    for (const Case& c : {Case{360 + range, false}, Case{360 + range - 1, true}, Case{300, true}}) {
        leftEdgeAt(e, c.minX);
        EXPECT_EQ(e->getAI()->isHaveTarget(), c.target) << c.minX;
    }
    EXPECT_EQ(e->getAI()->getTarget(), QMGameState::getInstance()->getShip());
    QMGameState::getInstance()->getShip()->setDead(true);
    EXPECT_FALSE(e->getAI()->isHaveTarget());
    EXPECT_EQ(e->getAI()->getTarget(), nullptr);
}

TEST_F(TargetingTest, HeroPrioritiesPickTheirRowAtRandomAndFallBackToTheOther) {
    QMBaseEnemy* e = enemy(20003, {400, 300}); // priority BackHero
    std::map<int, QMBaseHero*> bySlot;
    for (int slot : {3, 4}) {
        bySlot[slot] = hero(10002, slot);
        attackable(bySlot[slot]);
    }
    std::map<QMUnit*, int> picks;
    for (int i = 0; i < 400; ++i) ++picks[e->getAI()->getTarget()];
    EXPECT_EQ(picks.size(), 2u);
    EXPECT_NEAR(picks[bySlot[3]], 200, 40);

    QMBaseHero* back = hero(10003, 1);
    attackable(back);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(e->getAI()->getTarget(), back);
    // An unattackable hero is never picked.
    back->addDisappear();
    EXPECT_NE(e->getAI()->getTarget(), back);
}

TEST_F(TargetingTest, AHeroTakesTheNearestEnemyInReachAndAnotherAfterAKill) {
    QMBaseHero* h = hero(10002, 0); // range class 2: up to 360 + 720
    const auto at = [&](float x, float y) {
        QMBaseEnemy* e = enemy(20001, {x, y});
        attackable(e);
        return e;
    };
    QMBaseEnemy* far = at(1000, 510);
    QMBaseEnemy* nearest = at(700, 500);
    QMBaseEnemy* outOfReach = at(1200, 510);
    EXPECT_TRUE(aiOf(h)->isHaveTarget());
    EXPECT_EQ(aiOf(h)->getTarget(), nearest);
    // Kept while it qualifies, even if another comes nearer.
    QMBaseEnemy* nearer = at(500, 510);
    EXPECT_EQ(aiOf(h)->getTarget(), nearest);
    // Its death is announced: the next call takes the nearest left.
    UnitKilledPayload killed{h, nearest};
    ObserverCenter::getInstance()->notify(EVENT_UNIT_KILLED, &killed);
    EXPECT_EQ(aiOf(h)->getCurrentTarget(), nullptr);
    nearest->setDead(true);
    EXPECT_EQ(aiOf(h)->getTarget(), nearer);
    (void)far;
    (void)outOfReach;
}

TEST_F(TargetingTest, TheMainSkillAimsAtTheBusiestCellALaterCellWinningATie) {
    QMBaseHero* h = hero(10002, 0);
    EXPECT_EQ(aiOf(h)->getPosByMainSkill(), engine::Vec2(600, 400));
    // Cell 5 (second row, second column) and cell 9 (top row, second column): 230 x 133 cells
    // from (360, 200). Bodies are 70 x 100 standing on their points.
    const float x5 = 360 + 230 + 100, y5 = 200 + 133 + 10, y9 = 200 + 266 + 20;
    engine::Vec2 sum9;
    for (int i = 0; i < 3; ++i) {
        attackable(enemy(20001, {x5 + 10.0f * i, y5}));
        const engine::Vec2 p(x5 + 10.0f * i, y9);
        sum9 = sum9 + p;
        attackable(enemy(20001, p));
    }
    // Three bodies wholly in each cell: the tie goes to the later cell, 9.
    const engine::Vec2 aim = aiOf(h)->getPosByMainSkill();
    EXPECT_FLOAT_EQ(aim.x, sum9.x / 3);
    EXPECT_FLOAT_EQ(aim.y, sum9.y / 3);
    // One more in cell 5 and it wins.
    attackable(enemy(20001, {x5 + 30.0f, y5}));
    EXPECT_FLOAT_EQ(aiOf(h)->getPosByMainSkill().y, y5);
}

TEST_F(TargetingTest, InPvpHeroesPreferTheFrontRowAndTheClosestSlotRow) {
    QMGameState::getInstance()->mode = GameMode::Pvp;
    QMBaseHero* me = hero(10002, 4);
    const auto opponent = [&](int slot) {
        QMBaseHero* o = hero(10003, slot);
        o->setCamp(UnitCamp::Opponent);
        attackable(o);
        return o;
    };
    QMBaseHero* three = opponent(3);
    QMBaseHero* five = opponent(5);
    // |0 - 1| and |2 - 1| tie: the first in the list wins.
    EXPECT_EQ(aiOf(me)->getTarget(), three);
    three->setDead(true);
    EXPECT_EQ(aiOf(me)->getTarget(), five);
    five->setDead(true);
    QMBaseHero* one = opponent(1);
    EXPECT_EQ(aiOf(me)->getTarget(), one);
    QMBaseHero* four = opponent(4);
    EXPECT_EQ(aiOf(me)->getTarget(), four);
    EXPECT_EQ(aiOf(me)->getPosByMainSkill(), engine::Vec2(980, 360));
}
} // namespace
