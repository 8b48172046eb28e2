// Heals and buffs on the owner's side, the ship repair, and the passives.

#include "support/SkillBattle.h"

#include "Classes/Battle/Buff/QMBuffContainer.h"
#include "Classes/Battle/Skill/Family/QMSupportSkill.h"
#include "Classes/Battle/Skill/Hero/QMSkill017ToughestFix.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using skilltest::SkillBattle;

// Checks skills that work on their owner's side, by comparing health and stats before and after,
// and the burning shot by its request. Three heroes stand in slots 1, 2 and 4 with their birth
// protection removed, so a test decides who is untouchable. Active skills look for a target with
// isHaveTarget and act in Fire; passives act in onBorn, so their values have to be set before that
// call.
class SupportAndPassiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle = std::make_unique<SkillBattle>();
        QMGameState::getInstance()->mode = GameMode::Pve;
        owner = battle->hero(10001, engine::Vec2(200, 400), 1);
        first = battle->hero(10002, engine::Vec2(200, 250), 2);
        second = battle->hero(10003, engine::Vec2(350, 400), 4);
        for (QMUnit* u : {static_cast<QMUnit*>(owner), static_cast<QMUnit*>(first), static_cast<QMUnit*>(second)})
            while (u->getInvulnerable() > 0) u->reduceInvulnerable();
    }
    void TearDown() override { battle.reset(); }

    // The share is taken from the full Hp stat, not from current health, so repeated calls do not
    // add up and each case starts from known wounds.
    static void hurtTo(QMUnit* unit, float share) {
        QMUnitState* s = unit->getState();
        s->setCurHp(s->GetValue(StateType::Hp) * share);
    }

    std::unique_ptr<SkillBattle> battle;
    QMBaseHero* owner = nullptr;
    QMBaseHero* first = nullptr;
    QMBaseHero* second = nullptr;
};

TEST_F(SupportAndPassiveTest, HealersPickTheMostWoundedAllyTheirWay) {
    struct Case {
        const char* what;
        int id;
        float firstShare, secondShare;
        bool firstUntouchable;
        int healed; // 0 owner, 1 first, 2 second
    };
    const Case cases[] = {
        {"a tie goes to the later ally", 90072, 0.5f, 0.5f, false, 2},
        {"holy light skips an untouchable ally", 90011, 0.4f, 0.6f, true, 2},
        {"heal stive includes it", 90072, 0.4f, 0.6f, true, 1},
        {"summon light as heal stive", 90090, 0.4f, 0.6f, true, 1},
    };
    for (const Case& c : cases) {
        // The owner is hurt least, so a healer that picks the most wounded passes it over.
        hurtTo(owner, 0.9f);
        hurtTo(first, c.firstShare);
        hurtTo(second, c.secondShare);
        // Adds one layer, taken off again at the end of the case so that the next one starts with
        // the ally open.
        if (c.firstUntouchable) first->addInvulnerable();
        QMUnit* units[] = {owner, first, second};
        int before[3];
        for (int k = 0; k < 3; ++k) before[k] = units[k]->getState()->getCurHp();
        auto* healer = battle->skill<QMSupportSkill>(c.id, owner);
        ASSERT_TRUE(healer->isHaveTarget());
        healer->Fire();
        // All three are compared, so healing a second unit would fail too. The amount is 100 x 0.9
        // + 30 = 120.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(units[k]->getState()->getCurHp() - before[k], k == c.healed ? 120 : 0) << c.what << " unit " << k;
        if (c.firstUntouchable) first->reduceInvulnerable();
        healer->removeFromParent();
    }
}

TEST_F(SupportAndPassiveTest, SecondWindHealsEveryLivingAllyTheOwnerToo) {
    for (QMUnit* u : {static_cast<QMUnit*>(owner), static_cast<QMUnit*>(first), static_cast<QMUnit*>(second)})
        hurtTo(u, 0.5f);
    // Only the dead flag is set; its health stays at half, so there is room for a heal that must
    // not come.
    second->setDead(true);
    const int ownerHp = owner->getState()->getCurHp();
    const int secondHp = second->getState()->getCurHp();
    battle->skill<QMSupportSkill>(90047, owner)->Fire();
    EXPECT_EQ(owner->getState()->getCurHp(), ownerHp + 120);
    EXPECT_EQ(second->getState()->getCurHp(), secondHp);
}

TEST_F(SupportAndPassiveTest, TheShipIsRepairedOnlyInPveAndOnlyWhenDamaged) {
    QMBaseShip* ship = battle->ship();
    ship->getState()->SetBaseValue(StateType::Hp, 1000); // no player record: give it a hull
    ship->getState()->setCurHp(1000);
    auto* fix = battle->skill<QMSkill017ToughestFix>(90017, owner);
    EXPECT_FALSE(fix->isHaveTarget()) << "full health";
    // Half of 1000 leaves 500, and the repair brings it to 620.
    hurtTo(ship, 0.5f);
    EXPECT_TRUE(fix->isHaveTarget());
    const int hp = ship->getState()->getCurHp();
    fix->Fire();
    EXPECT_EQ(ship->getState()->getCurHp(), hp + 120);
    // The ship is still damaged at this point, so the refusal comes from the mode alone.
    QMGameState::getInstance()->mode = GameMode::Pvp;
    EXPECT_FALSE(fix->isHaveTarget());
}

TEST_F(SupportAndPassiveTest, StatPassivesApplyOnceAtBirth) {
    // Reads the stat anew at each call, so the later comparisons see its current value.
    auto attack = [this] { return owner->getState()->GetValue(StateType::Attack); };
    const float before = attack();
    QMBaseSkill* power = battle->skill(90006, owner);
    power->onBorn();
    const float after = attack();
    EXPECT_GT(after, before);
    // The bonus was worked out in onBorn, so raising the level afterwards must not change the
    // stat.
    power->setLevel(5);
    EXPECT_EQ(attack(), after) << "a later level change adds nothing";

    const float armour = first->getState()->GetValue(StateType::Armor);
    const float resist = first->getState()->GetValue(StateType::MagicResist);
    QMBaseSkill* demon = battle->skill(90024, first);
    // Indexes 1 and 2 are the first two values. They are raised before onBorn, which reads them
    // once, so that both stats clearly move.
    demon->setBaseValue(1, 0.5f);
    demon->setBaseValue(2, 0.5f);
    demon->onBorn();
    EXPECT_GT(first->getState()->GetValue(StateType::Armor), armour);
    EXPECT_GT(first->getState()->GetValue(StateType::MagicResist), resist);
}

TEST_F(SupportAndPassiveTest, BurnTurnsTheNormalAttackIntoABurningShot) {
    QMBaseHero* archer = battle->hero(10002, engine::Vec2(200, 100), 0); // a ranged row with a bullet
    QMUnitState* stats = archer->getState();
    stats->SetBaseValue(StateType::AttackRangeMin, 0);
    stats->SetBaseValue(StateType::AttackRange, 900);
    battle->skill(90027, archer)->onBorn();
    // The passive is already active here, but with no enemy on the field the attack event must not
    // ask for a bullet.
    archer->onAttackEvent("e_atk");
    EXPECT_TRUE(battle->requests.empty()) << "no target, no shot";

    QMBaseEnemy* enemy = battle->enemy(20001, engine::Vec2(700, 400));
    while (enemy->getInvulnerable() > 0) enemy->reduceInvulnerable();
    stats->SetBaseValue(StateType::Attack, 0); // X = 0 x sv0 + sv1 is below 1: the tick stays 1
    archer->onAttackEvent("e_atk");
    ASSERT_EQ(battle->requests.size(), 1u);
    const auto& shot = battle->requests[0];
    // The shot keeps the bullet of the hero's own row; the passive adds its burn to it and sends
    // no second request.
    EXPECT_EQ(shot.id, archer->getRow().bulletId);
    EXPECT_EQ(shot.target, enemy);
    ASSERT_EQ(shot.buffs.size(), 1u);
    EXPECT_EQ(shot.buffs[0].type, BuffType::Burn);
    EXPECT_EQ(shot.buffs[0].atkValue.attackValue, 1);
    EXPECT_EQ(shot.buffs[0].atkValue.attackType, 2);
}

} // namespace
