// The cast bases: firing a main skill (energy by camp, aim, cooldown, event 10),
// a cast's skeleton events (events 0 and 1, the untouchable counter lowered
// once), casts cut short, the sub skill's readiness cycle, and the aura.

#include "support/SkillBattle.h"

#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"
#include "Classes/Battle/Skill/QMSkillHalo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using skilltest::SkillBattle;
using skilltest::skillRow;

constexpr int kTwice = 99101; // main, two "e_ult" events
constexpr int kSilent = 99102; // main, no event
constexpr int kSub = 99103; // sub, one event, cd 1
// Apart from the battle-start cooldown ("MainSkillInitCd" 5 of the sample config), so each is told from the other.
constexpr float kTwiceCd = 7.0f;

class CastFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle = std::make_unique<SkillBattle>(skilltest::SkillRows{
            skillRow(kTwice, 1, "", "twice", R"([{"baseVal":1,"stepVal":0}])", kTwiceCd, 2),
            skillRow(kSilent, 1, "", "silent", R"([{"baseVal":1,"stepVal":0}])", 5, 2),
            skillRow(kSub, 2, "", "skill2", R"([{"baseVal":1,"stepVal":0}])", 1, 0),
        });
        QMGameState::getInstance()->mode = GameMode::Pve;
        hero = battle->hero(10001, engine::Vec2(200, 400));
        ASSERT_NE(hero, nullptr);
    }
    void TearDown() override { battle.reset(); }

    int fires() const {
        int n = 0;
        for (const auto& [id, unit] : battle->castEvents) n += id == EVENT_HERO_MAIN_SKILL_FIRE ? 1 : 0;
        return n;
    }
    int starts() const {
        int n = 0;
        for (const auto& [id, unit] : battle->castEvents) n += id == EVENT_HERO_MAIN_SKILL_START ? 1 : 0;
        return n;
    }

    std::unique_ptr<SkillBattle> battle;
    QMBaseHero* hero = nullptr;
};

TEST_F(CastFrameworkTest, FiringPaysTheCampsEnergyAimsAndArms) {
    struct Case {
        UnitCamp camp;
        engine::Vec2 point;
        float energy, opponentEnergy, angle;
    };
    const Case cases[] = {
        {UnitCamp::Player, {0, 0}, 8, 10, 0}, // (0, 0) keeps angle 0
        {UnitCamp::Player, {200, 500}, 8, 10, 90}, // straight above the hero
        {UnitCamp::Opponent, {100, 400}, 10, 8, 180},
        {UnitCamp::Enemy, {300, 400}, 10, 10, 0},
    };
    for (const Case& c : cases) {
        QMGameState* state = QMGameState::getInstance();
        state->energy = state->opponentEnergy = 10;
        hero->setCamp(c.camp);
        auto* skill = battle->skill<QMLuaMainSkill>(kTwice, hero);
        ASSERT_NE(skill, nullptr);
        EXPECT_FLOAT_EQ(skill->getCooldown(), 5.0f); // "MainSkillInitCd" of the sample config
        const int events = battle->activeEvents;
        skill->active(c.point);
        EXPECT_FLOAT_EQ(state->energy, c.energy);
        EXPECT_FLOAT_EQ(state->opponentEnergy, c.opponentEnergy);
        EXPECT_NEAR(skill->getAngle(), c.angle, 1e-3);
        EXPECT_EQ(skill->getTargetPos().x, c.point.x);
        EXPECT_FLOAT_EQ(skill->getCooldown(), kTwiceCd); // the row's cd
        EXPECT_TRUE(skill->isActive());
        EXPECT_EQ(battle->activeEvents, events + 1);
    }
}

TEST_F(CastFrameworkTest, TwoEventsFireTwiceAndLowerTheUntouchableCounterOnce) {
    auto* skill = battle->skill<QMLuaMainSkill>(kTwice, hero);
    const int before = hero->getInvulnerable(); // the birth state's own raise
    skill->active(engine::Vec2(700, 400));
    skill->onCast();
    EXPECT_FALSE(skill->isActive());
    EXPECT_TRUE(skill->isCasting());
    EXPECT_EQ(hero->getInvulnerable(), before + 1);
    EXPECT_EQ(starts(), 1);
    EXPECT_EQ(battle->sounds, std::vector<int>{7});
    battle->frames(12); // 0.2 s: the first event
    EXPECT_EQ(fires(), 1);
    EXPECT_EQ(hero->getInvulnerable(), before);
    battle->frames(18); // 0.5 s: both
    EXPECT_EQ(fires(), 2);
    EXPECT_EQ(hero->getInvulnerable(), before);
    EXPECT_FALSE(skill->isCasting());
    skill->onSkillEnd(); // the controller leaves its state: nothing more to undo
    EXPECT_EQ(fires(), 2);
    EXPECT_EQ(hero->getInvulnerable(), before);
}

TEST_F(CastFrameworkTest, AMainSkillCastCutShortLeavesNothingRaised) {
    auto* skill = battle->skill<QMLuaMainSkill>(kSilent, hero);
    const int before = hero->getInvulnerable();
    skill->active(engine::Vec2(700, 400));
    skill->onCast();
    EXPECT_EQ(hero->getZOrderOffset(), QMLuaMainSkill::kCastZOrderOffset);
    battle->frames(5);
    skill->onSkillEnd(); // interrupted before any event
    EXPECT_EQ(hero->getInvulnerable(), before);
    EXPECT_EQ(starts(), 1);
    EXPECT_EQ(fires(), 1); // the scene's time stop ends
    EXPECT_EQ(hero->getZOrderOffset(), 0.0f);
    EXPECT_FALSE(skill->isCasting());
}

TEST_F(CastFrameworkTest, SubSkillsCoolDownAskAndComeBackAfterACutShortCast) {
    // A hero whose AI finds nothing waits a full cd between questions; an enemy is ready every cd.
    QMBaseEnemy* enemy = battle->enemy(20001, engine::Vec2(1100, 400));
    ASSERT_NE(enemy, nullptr);
    auto* heroSkill = battle->skill<QMLuaSubSkill>(kSub, hero);
    auto* enemySkill = battle->skill<QMLuaSubSkill>(kSub, enemy);
    heroSkill->onBorn();
    enemySkill->onBorn();
    battle->frames(63); // 1.05 s
    EXPECT_FALSE(heroSkill->isActive());
    EXPECT_GT(heroSkill->getCooldown(), 0.9f);
    EXPECT_TRUE(enemySkill->isActive());

    enemySkill->onCast();
    battle->frames(3); // interrupted before its event
    enemySkill->onSkillEnd();
    EXPECT_FLOAT_EQ(enemySkill->getCooldown(), 1.0f);
    battle->frames(30); // the cut cast's animation plays on; its event no longer fires the skill
    EXPECT_LT(enemySkill->getCooldown(), 0.6f);
    battle->frames(33);
    EXPECT_TRUE(enemySkill->isActive()) << "the skill came back";

    enemySkill->onCast();
    battle->frames(15); // its event: Fire and the cooldown restarts
    EXPECT_GT(enemySkill->getCooldown(), 0.8f);
    enemySkill->onSkillEnd();
    EXPECT_FALSE(enemySkill->isActive());
}

TEST_F(CastFrameworkTest, AnAuraLiftsTheOwnersSideWhileTheOwnerLives) {
    QMBaseHero* ally = battle->hero(10002, engine::Vec2(200, 250), 2);
    QMBaseHero* opponent = battle->hero(10003, engine::Vec2(900, 400), 1, UnitCamp::Opponent);
    auto attack = [](QMUnit* u) { return u->getState()->GetValue(StateType::Attack); };
    const float base = attack(hero);
    ASSERT_FLOAT_EQ(attack(ally), base);
    auto* aura = battle->skill<QMSkillHalo>(90003, hero);
    ASSERT_NE(aura, nullptr);
    aura->onBorn();
    EXPECT_GT(attack(hero), base);
    EXPECT_GT(attack(ally), base);
    EXPECT_FLOAT_EQ(attack(opponent), base);
    QMBaseHero* late = battle->hero(10004, engine::Vec2(200, 100), 3);
    EXPECT_FLOAT_EQ(attack(late), base) << "a hero entering later does not get it";
    aura->onDead();
    EXPECT_FLOAT_EQ(attack(hero), base);
    EXPECT_FLOAT_EQ(attack(ally), base);
}

} // namespace
