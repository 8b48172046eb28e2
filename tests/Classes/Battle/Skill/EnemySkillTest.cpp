// The enemy skills: what the area and bullet skills ask for with the values an
// enemy row sets (sv0..sv3 = 1.5, 4, 0.5, 2; Attack 50), when the conditional
// ones are ready, and splitting, summoning and blowing up.

#include "support/SkillBattle.h"

#include "Classes/Battle/Skill/QMLuaSubSkill.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/VornTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using skilltest::SkillBattle;

// A fresh battle per test with a ship and one enemy that owns the skills. Heroes are left out, so
// a test that needs them adds them through heroIn.
class EnemySkillTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle = std::make_unique<SkillBattle>();
        QMGameState::getInstance()->mode = GameMode::Pve;
        ship = battle->ship();
        // Base and current Hp get the same value, so the ship starts whole and the boom test can
        // compare the hull before and after.
        ship->getState()->SetBaseValue(StateType::Hp, 5000);
        ship->getState()->setCurHp(5000);
        owner = battle->enemy(20001, engine::Vec2(900, 300));
        ASSERT_NE(owner, nullptr);
        while (owner->getInvulnerable() > 0) owner->reduceInvulnerable();
    }
    void TearDown() override { battle.reset(); }

    // The enemy row's way: level 1, then the listed values by index from 1.
    template <class T = QMBaseSkill>
    T* skill(int id, QMUnit* on = nullptr) {
        // Without a unit of its own the skill goes to the fixture's owner, whose Attack of 50 the
        // expected numbers build on.
        QMUnit* who = on != nullptr ? on : owner;
        T* s = battle->skill<T>(id, who);
        const float values[] = {1.5f, 4, 0.5f, 2};
        // The index is one above the sv number: sv0 = 1.5 goes to index 1 and sv3 = 2 to index 4.
        // A test may overwrite an index afterwards, as the splitting test does.
        for (int i = 0; i < 4; ++i) s->setBaseValue(i + 1, values[i]);
        return s;
    }
    // The slot gives both the place on the grid and the slot number handed to the battle, so the
    // two agree. The counter is lowered to zero to make the hero attackable.
    QMBaseHero* heroIn(int slot) {
        QMBaseHero* h = battle->hero(10001, VornTools::getHeroGridPos(slot), slot);
        while (h->getInvulnerable() > 0) h->reduceInvulnerable();
        return h;
    }

    // The raw pointers below come from this battle and must not be used once TearDown has reset
    // it.
    std::unique_ptr<SkillBattle> battle;
    QMBaseShip* ship = nullptr;
    QMBaseEnemy* owner = nullptr;
};

TEST_F(EnemySkillTest, AreaAndBulletSkillsAskForWhatTheirRowSays) {
    const float shipX = Constant::SHIP_WIDTH / 2, shipY = Constant::SHIP_HEIGHT / 2;
    struct Row {
        int id;
        int objectId;
        int type;
        engine::Vec2 at; // (-1, -1): the fire position; (-2, -2): the owner
        float width, height;
        float duration, interval;
        int targetType;
        // Attack 50 times sv0 1.5 gives 75; rows with 0 expect no damage from the area.
        int attack;
        int buffType; // -1 none
        float buffDuration, buffValue;
    };
    // Markers, not places: they stand for positions that are read from the owner only after the
    // cast.
    const engine::Vec2 fire(-1, -1), self(-2, -2);
    const Row rows[] = {
        {91004, 40037, 2, {shipX, shipY}, 360, 720, 4, 0.5f, 1, 75, -1, 0, 0},
        {91005, 40036, 2, fire, 1500, 90, 4, 0.5f, 1, 75, -1, 0, 0},
        {91006, 40038, 2, {shipX, shipY}, 360, 720, 4, 0.5f, 2, 75, -1, 0, 0},
        {91009, 40012, 2, {shipX, shipY}, 360, 720, 2, 0.4f, 1, 75, -1, 0, 0},
        {91010, 40013, 1, {shipX, shipY}, 360, 720, 0, 0, 1, 75, -1, 0, 0},
        // The prepared stun carries the row's sv1 (4 s), set after the skill was made.
        {91011, 40006, 1, self, 1500, 300, 0, 0, 2, 75, 9, 4, 100},
        {91012, 40000, 1, {225, 360}, 1, 300, 0, 0, 2, 0, 9, 4, 0},
        {91013, 40039, 1, {640, 360}, 1280, 720, 0, 0, 2, 75, 4, 4, 0},
        {91007, 40000, 1, {640, 360}, 1280, 720, 0, 0, 2, 0, 9, 4, 0},
    };
    for (const Row& row : rows) {
        // Emptied for each row, so the one request counted below must come from this row's Fire.
        battle->requests.clear();
        auto* s = skill<QMLuaSubSkill>(row.id);
        ASSERT_NE(s, nullptr) << row.id;
        s->Fire();
        ASSERT_EQ(battle->requests.size(), 1u) << row.id;
        const skilltest::Request& r = battle->requests[0];
        const engine::Vec2 at = row.at == fire ? owner->getFirePos() : row.at == self ? owner->getPosition() : row.at;
        EXPECT_EQ(r.event, EVENT_CREATE_AOE) << row.id;
        EXPECT_EQ(r.id, row.objectId) << row.id;
        EXPECT_EQ(r.type, row.type) << row.id;
        EXPECT_EQ(engine::Vec2(r.x, r.y), at) << row.id;
        EXPECT_EQ(r.width, row.width) << row.id;
        EXPECT_EQ(r.height, row.height) << row.id;
        EXPECT_FLOAT_EQ(r.duration, row.duration) << row.id;
        EXPECT_FLOAT_EQ(r.interval, row.interval) << row.id;
        EXPECT_EQ(r.targetType, row.targetType) << row.id;
        EXPECT_EQ(r.atk.attackValue, row.attack) << row.id;
        // A negative type means the request must carry no buff at all; otherwise exactly one is
        // expected, and the size is asserted before element 0 is read.
        if (row.buffType < 0) {
            EXPECT_TRUE(r.buffs.empty()) << row.id;
        } else {
            ASSERT_EQ(r.buffs.size(), 1u) << row.id;
            EXPECT_EQ(static_cast<int>(r.buffs[0].type), row.buffType) << row.id;
            EXPECT_EQ(r.buffs[0].duration, row.buffDuration) << row.id;
            EXPECT_EQ(r.buffs[0].value, row.buffValue) << row.id;
        }
        s->removeFromParent();
    }

    // The shock wave: a homing bullet at the AI's target (the ship, for this row's priority), plain Attack, scale 1.5.
    battle->requests.clear();
    owner->setPosition(420, 300); // the ship in reach
    skill<QMLuaSubSkill>(91008)->Fire();
    ASSERT_EQ(battle->requests.size(), 1u);
    EXPECT_EQ(battle->requests[0].id, 30066);
    EXPECT_EQ(battle->requests[0].target, ship);
    // Here 1.5 shows up as the scale and the attack stays 50, where the area rows expect 75.
    EXPECT_EQ(battle->requests[0].atk.attackValue, 50);
    EXPECT_EQ(battle->requests[0].scale, 1.5f);
}

TEST_F(EnemySkillTest, ShadowRazeWaitsForAnAttackableHeroInTheFrontSlots) {
    auto* raze = skill(91010);
    // With readiness forced on, the answers below change only with the heroes on the field.
    // isActive is asked anew each time, so it has to follow the field and not a stored result.
    raze->setReady(true);
    EXPECT_FALSE(raze->isActive()) << "no hero";
    QMBaseHero* back = heroIn(4);
    EXPECT_FALSE(raze->isActive()) << "only the back row";
    QMBaseHero* front = heroIn(1);
    EXPECT_TRUE(raze->isActive());
    // The hero keeps its slot, so this tells an occupied front slot from one with a hero that can
    // be attacked.
    front->addDisappear();
    EXPECT_FALSE(raze->isActive()) << "the front hero cannot be targeted";
    (void)back;
}

TEST_F(EnemySkillTest, SplittingSpreadsTheNewEnemiesInsideTheArea) {
    auto* split = skill(91001);
    // Replaces two of the helper's values: index 2 is now the enemy id and index 1 the count.
    // Index 3 (0.5) and index 4 (2) stay and show up below as the Hp share and the Attack factor.
    split->setBaseValue(2, 20003); // the enemy to split into
    split->setBaseValue(1, 3);
    // New enemies are expected at the end of the list, so the old size is the index of the first
    // one.
    const size_t before = QMGameState::getInstance()->enemies.size();
    split->onDead();
    ASSERT_EQ(QMGameState::getInstance()->enemies.size(), before + 3);
    // 30 frames are 0.5 s, long enough for the move to end before positions are read.
    battle->frames(30); // the 0.37 s move
    const float ownerHp = owner->getState()->GetValue(StateType::Hp);
    for (int k = 0; k < 3; ++k) {
        QMUnit* e = QMGameState::getInstance()->enemies[before + k].get();
        ASSERT_NE(e, nullptr);
        // Three enemies stand 120 degrees apart on an ellipse 80 wide and 50 high from its centre:
        // k = 0 at (980, 300), k = 1 at about (860, 343.3), k = 2 at about (860, 256.7).
        const double angle = k * 120.0 * 3.14159265358979 / 180.0;
        EXPECT_NEAR(e->getPosition().x, 900 + 80 * std::cos(angle), 0.01) << k;
        EXPECT_NEAR(e->getPosition().y, 300 + 50 * std::sin(angle), 0.01) << k;
        EXPECT_EQ(e->getState()->getCurHp(), static_cast<int>(ownerHp * 0.5f)) << k;
        // The owner's Attack 50 times 2.
        EXPECT_EQ(e->getState()->GetValue(StateType::Attack), 100) << k;
    }

    // Summoned next to the left edge, they stay right of it and inside the area's height.
    owner->setPosition(380, 590);
    auto* summon = skill<QMLuaSubSkill>(91003);
    summon->setBaseValue(1, 3);
    summon->setBaseValue(2, 20003);
    // Measured again, because the list already holds the three enemies from the split.
    const size_t first = QMGameState::getInstance()->enemies.size();
    summon->Fire();
    ASSERT_EQ(QMGameState::getInstance()->enemies.size(), first + 3);
    for (size_t k = first; k < first + 3; ++k) {
        QMUnit* e = QMGameState::getInstance()->enemies[k].get();
        // Half of the width is added because the position is the middle of the body, so its left
        // side stays inside too.
        EXPECT_GE(e->getPosition().x, Constant::ENEMY_AREA_LEFT + 40) << k; // 80 wide
        EXPECT_LE(e->getPosition().y, Constant::ENEMY_AREA_BOTTOM + Constant::ENEMY_AREA_HEIGHT) << k;
        EXPECT_GE(e->getPosition().y, Constant::ENEMY_AREA_BOTTOM) << k;
    }
}

TEST_F(EnemySkillTest, BoomWaitsForItsTargetHitsTheShipAndLeavesNoKiller) {
    auto* boom = skill(91002);
    EXPECT_FALSE(boom->isActive()) << "the ship is out of reach";
    owner->setPosition(420, 300);
    ASSERT_TRUE(boom->isActive());
    // Keeps a copy of each payload, so the checks after the frames do not depend on the pointer
    // passed to the callback.
    struct Killed : public engine::Ref {
        std::vector<UnitKilledPayload> seen;
        void on(int, void* p) { seen.push_back(*static_cast<UnitKilledPayload*>(p)); }
    } killed;
    // The observer centre is a singleton and killed is a local, so the registration has to end
    // before the test returns.
    ObserverCenter::getInstance()->addObserver(&killed, &Killed::on, EVENT_UNIT_KILLED);
    const int hull = ship->getState()->getCurHp();
    boom->onCast();
    // Starting the cast uses up the readiness, even with the ship still in reach.
    EXPECT_FALSE(boom->isActive());
    battle->frames(40);
    EXPECT_LT(ship->getState()->getCurHp(), hull);
    ASSERT_EQ(killed.seen.size(), 1u);
    // The owner dies by its own blast, so the event names it as victim and credits nobody.
    EXPECT_EQ(killed.seen[0].killer, nullptr);
    EXPECT_EQ(killed.seen[0].victim, owner);
    EXPECT_TRUE(owner->isDestroyed());
    ObserverCenter::getInstance()->removeObserver(&killed, EVENT_UNIT_KILLED);
}

} // namespace
