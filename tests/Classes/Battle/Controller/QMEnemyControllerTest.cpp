// The five enemy controllers on the headless battlefield with our skeletons and the sample
// rows: the controller kind by action type, the melee walk to its target and its blows, the
// ranged stop line and its choice between attacking and walking short of it, the beetle's
// crossing underground, the portal's chant and teleport, the plant's first wait.

#include <gtest/gtest.h>

#include "Classes/Battle/AI/QMHeroAI.h"
#include "Classes/Battle/BattleFixture.h"
#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/Controller/QMBeetleEnemyController.h"
#include "Classes/Battle/Controller/QMMeleeEnemyController.h"
#include "Classes/Battle/Controller/QMPlantEnemyController.h"
#include "Classes/Battle/Controller/QMPortalEnemyController.h"
#include "Classes/Battle/Controller/QMRangeEnemyController.h"

#include <algorithm>

namespace {
using battletest::BattleFixture;

class EnemyControllerTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        ship = field->addShip();
    }
    QMBaseEnemy* walking(int enemyId, engine::Vec2 at) {
        QMBaseEnemy* e = enemy(enemyId, at, 100000);
        e->setActive(true);
        return e;
    }
    static int state(QMUnit* u) { return u->getController()->getCurStateId(); }

    QMBaseShip* ship = nullptr;
};

TEST_F(EnemyControllerTest, TheControllerFollowsTheRowsActionType) {
    struct Case {
        int enemyId;
        bool (*is)(QMActionController*);
    };
    const Case cases[] = {
        {20001, [](QMActionController* c) { return dynamic_cast<QMMeleeEnemyController*>(c) != nullptr; }},
        {20004, [](QMActionController* c) { return dynamic_cast<QMRangeEnemyController*>(c) != nullptr; }},
        {20009, [](QMActionController* c) { return dynamic_cast<QMPlantEnemyController*>(c) != nullptr; }},
        {20003, [](QMActionController* c) { return dynamic_cast<QMBeetleEnemyController*>(c) != nullptr; }},
        {20012, [](QMActionController* c) { return dynamic_cast<QMPortalEnemyController*>(c) != nullptr; }},
    };
    for (const Case& c : cases) {
        QMBaseEnemy* e = enemy(c.enemyId, {1200, 300});
        ASSERT_NE(e->getController(), nullptr) << c.enemyId;
        EXPECT_TRUE(c.is(e->getController())) << c.enemyId;
        EXPECT_EQ(state(e), ActionState::Birth);
    }
}

TEST_F(EnemyControllerTest, ARangedEnemyStopsAtItsLine) {
    // Range 520: a line drawn between 360 and 880 is never above the floor of 360 + 520. In range from x 925 on,
    // they fire on the way too, then walk on.
    for (int i = 0; i < 5; ++i) {
        QMBaseEnemy* e = walking(20004, {1250, 260.0f + 40 * i});
        EXPECT_FLOAT_EQ(static_cast<QMRangeEnemyController*>(e->getController())->getStopLine(), 880.0f);
    }
    const std::vector<QMUnit*> row = QMGameState::getInstance()->liveEnemies();
    until([&] { return std::all_of(row.begin(), row.end(), [](QMUnit* e) { return e->getPositionX() <= 880.0f; }); },
          60 * 40);
    frames(120);
    // Short of the line they wander, at it they stand: none walks past it.
    for (QMUnit* e : row) {
        EXPECT_NEAR(e->getPositionX(), 880.0f, 1.0f);
        EXPECT_NE(state(e), RangeState::Move);
    }
}

TEST_F(EnemyControllerTest, AMeleeEnemyWalksToItsTargetStrikesFromThereAndWalksOnWhenItIsGone) {
    // Ship first; quick, so that it has struck and walked on before its own skill is ready.
    QMBaseEnemy* melee = enemy(20001, {700, 300}, 100000);
    melee->getState()->SetBaseValue(StateType::MoveSpeed, 120);
    melee->setActive(true);
    until([&] { return state(melee) == MeleeState::Move; }, 60);
    ASSERT_EQ(state(melee), MeleeState::Move);
    const float start = melee->getPositionX();
    frames(30);
    EXPECT_NEAR(melee->getPositionX(), start - 60.0f, 1.0f);
    EXPECT_EQ(state(melee), MeleeState::Move);

    until([&] { return state(melee) == MeleeState::Attack; }, 60 * 10);
    ASSERT_EQ(state(melee), MeleeState::Attack);
    const float reached = melee->getPositionX();
    const int hp = ship->getState()->getCurHp();
    frames(120); // an attack every 1.5 s
    EXPECT_FLOAT_EQ(melee->getPositionX(), reached);
    EXPECT_LT(ship->getState()->getCurHp(), hp);
    EXPECT_EQ(state(melee), MeleeState::Attack);

    // With the ship gone it walks on once its blow is over.
    ship->setDead(true);
    until([&] { return state(melee) == MeleeState::Move; }, 60);
    ASSERT_EQ(state(melee), MeleeState::Move);
    frames(30);
    EXPECT_LT(melee->getPositionX(), reached);
}

TEST_F(EnemyControllerTest, ARangedEnemyShortOfItsLineWithATargetAttacksOrWalksAndWalksOutItsMoveTime) {
    // Range 520: in reach from x 920 on, their line at 880. Slow enough that no walker gets
    // there before its move time (at most 15 s) is over.
    std::vector<QMBaseEnemy*> row;
    for (int i = 0; i < 16; ++i) {
        QMBaseEnemy* e = enemy(20013, {915, 200.0f + 25 * i}, 100000);
        e->getState()->SetBaseValue(StateType::MoveSpeed, 2);
        e->getState()->SetBaseValue(StateType::Attack, 0); // the ship stands, and stays their target
        e->setActive(true);
        row.push_back(e);
    }
    const auto acting = [](QMUnit* e) { return state(e) == RangeState::Attack || state(e) == RangeState::Move; };
    until([&] { return std::all_of(row.begin(), row.end(), acting); }, 60);
    const auto attackers = std::count_if(row.begin(), row.end(), [](QMUnit* e) { return state(e) == RangeState::Attack; });
    // A draw of 0..999 above 499 attacks: about half of them.
    EXPECT_GE(attackers, 4);
    EXPECT_LE(attackers, 12);

    // A walker keeps walking with its target until its move time has run out, then attacks.
    auto walker = std::find_if(row.begin(), row.end(), [](QMUnit* e) { return state(e) == RangeState::Move; });
    ASSERT_NE(walker, row.end());
    QMBaseEnemy* w = *walker;
    const float moveTime = w->getController()->getTimer();
    EXPECT_GE(moveTime, 5.0f);
    EXPECT_LE(moveTime, 15.0f);
    const float startX = w->getPositionX();
    const unsigned walked = until([&] { return state(w) != RangeState::Move; }, 60 * 16);
    EXPECT_EQ(state(w), RangeState::Attack);
    EXPECT_NEAR(static_cast<float>(walked) / 60.0f, moveTime, 0.05f);
    EXPECT_LT(w->getPositionX(), startX);
    EXPECT_GT(w->getPositionX(), 880.0f);
}

TEST_F(EnemyControllerTest, ABeetleCrossesUndergroundUntouchableAndSurfacesBeforeTheShip) {
    QMBaseEnemy* beetle = walking(20003, {1300, 350});
    auto* controller = static_cast<QMBeetleEnemyController*>(beetle->getController());
    QMBaseHero* h = hero(10003, 0); // far reach: 360 + 870
    until([&] { return state(beetle) == BeetleState::Underground; }, 60 * 20);
    EXPECT_LE(beetle->getPositionX(), 1100.0f);
    EXPECT_GT(beetle->getPositionX(), 1050.0f);
    EXPECT_FALSE(beetle->ifBeAttackAble());
    EXPECT_FALSE(beetle->getBodyCollider()->isEnabled());
    EXPECT_FALSE(static_cast<QMHeroAI*>(h->getAI())->isHaveTarget());
    until([&] { return state(beetle) != BeetleState::Underground; }, 60 * 20);
    EXPECT_EQ(state(beetle), BeetleState::DigOut);
    EXPECT_LE(beetle->getPositionX(), 600.0f);
    EXPECT_TRUE(beetle->ifBeAttackAble());
    until([&] { return controller->isDugOut(); }, 60);
    frames(2);
    EXPECT_NE(state(beetle), BeetleState::DigIn); // it burrows once
}

TEST_F(EnemyControllerTest, APortalEnemyChantsThenStandsAtTheTeleportLineUntouchableUntilItArrives) {
    QMBaseEnemy* portal = walking(20012, {1250, 400});
    until([&] { return state(portal) == PortalState::Chant; }, 60 * 10);
    EXPECT_LE(portal->getPositionX(), 1160.0f);
    const unsigned chant = until([&] { return state(portal) == PortalState::Teleport; }, 60 * 10);
    EXPECT_NEAR(static_cast<int>(chant), 6 * 60 + 30, 5); // 6 s, then "portal_born_2"
    EXPECT_EQ(portal->getChildByName(QMPortalEnemyController::kPortalName), nullptr);
    EXPECT_FALSE(portal->ifBeAttackAble());
    until([&] { return portal->getPositionX() == 560.0f; }, 60);
    EXPECT_EQ(state(portal), PortalState::Teleport);
    EXPECT_FALSE(portal->ifBeAttackAble()); // until "tran" ends
    until([&] { return state(portal) != PortalState::Teleport; }, 60);
    EXPECT_TRUE(portal->ifBeAttackAble());
    EXPECT_NEAR(portal->getPositionX(), 560.0f, 1.0f);
}

TEST_F(EnemyControllerTest, APlantWithoutATargetAtFirstWaitsThreeSeconds) {
    ship->setDead(true); // a ship-priority plant has no target at all
    QMBaseEnemy* plant = walking(20010, {700, 300}); // priority Ship
    until([&] { return state(plant) == PlantState::Idle; }, 60);
    ship->setDead(false);
    const unsigned waited = until([&] { return state(plant) == PlantState::Attack; }, 60 * 5);
    EXPECT_NEAR(static_cast<int>(waited), 3 * 60, 2); // 3 s counted in Idle
    // Once the wait is over it leaves Idle as soon as it has a target.
    ship->setDead(true);
    until([&] { return state(plant) == PlantState::Idle; }, 60);
    ship->setDead(false);
    EXPECT_LE(until([&] { return state(plant) == PlantState::Attack; }, 60), 2u);
    EXPECT_FLOAT_EQ(plant->getPositionX(), 700.0f);
}
} // namespace
