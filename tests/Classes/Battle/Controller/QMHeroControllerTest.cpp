// The hero controller driven by our skeletons (attacks land at 0.3 s of a 0.6 s "atk", the
// main skill's "skill1" lasts 1.2 s, births 0.5 s): the attack cadence with a carried
// leftover, the main skill pre-empting an attack, idling without a target, the time stop,
// and death in the middle of a cast (once, whatever interrupts it afterwards).

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Battle/BattleFixture.h"
#include "Classes/Battle/Controller/QMHeroController.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
using battletest::BattleFixture;

class HeroControllerTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        h = hero(10002, 0);
        QMGameState::getInstance()->energy = 10;
    }
    // A foe in the hero's reach (or not).
    QMBaseEnemy* foe(float x = 800) {
        QMBaseEnemy* e = enemy(20001, {x, 500}, 1000000);
        while (e->getInvulnerable() > 0) e->reduceInvulnerable();
        e->setActive(false); // it stands still
        return e;
    }
    int state() const { return h->getController()->getCurStateId(); }
    // One step of dt for the hero alone: its skeleton, then the unit (controller, cooldown).
    void step(float dt) {
        h->getSkeleton()->update(dt);
        h->update(dt);
    }

    QMBaseHero* h = nullptr;
};

TEST_F(HeroControllerTest, AttacksKeepTheirAverageRateWhateverTheFrameLength) {
    foe();
    h->getState()->SetBaseValue(StateType::AttackInterval, 1.0f);
    h->setActive(true);
    std::vector<float> starts;
    bool attacking = false;
    float t = 0;
    for (int i = 0; i < 40 && starts.size() < 4; ++i, t += 0.3f) {
        step(0.3f);
        if (h->getNormalAttacking() && !attacking) starts.push_back(t);
        attacking = h->getNormalAttacking();
    }
    ASSERT_EQ(starts.size(), 4u);
    const float expected[] = {0.0f, 1.2f, 2.1f, 3.0f};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(starts[i] - starts[0], expected[i], 1e-4f) << i;
}

TEST_F(HeroControllerTest, WithoutATargetTheHeroIdlesAndAttacksOnceCooled) {
    h->setActive(true);
    until([&] { return state() == HeroState::Idle; }, 60);
    ASSERT_EQ(state(), HeroState::Idle);
    frames(60);
    EXPECT_EQ(state(), HeroState::Idle);
    EXPECT_TRUE(recorder.numbers.empty());

    h->setCooldown(0.4f);
    foe();
    frames(12);
    EXPECT_EQ(state(), HeroState::Idle); // still cooling
    const unsigned waited = until([&] { return state() == HeroState::Attack; }, 60);
    EXPECT_NEAR(static_cast<int>(waited), 12, 2);
}

TEST_F(HeroControllerTest, TheMainSkillPreEmptsAnAttackAndHoldsUntilItsAnimationEnds) {
    foe();
    h->setActive(true);
    until([&] { return h->getNormalAttacking(); }, 120);
    ASSERT_EQ(state(), HeroState::Attack);
    h->getMainSkill()->active(engine::Vec2(800, 400));
    frames(1);
    EXPECT_EQ(state(), HeroState::MainSkill);
    EXPECT_GT(h->getInvulnerable(), 0); // casting
    const unsigned cast = until([&] { return state() != HeroState::MainSkill; }, 200);
    EXPECT_NEAR(static_cast<int>(cast), 72, 3); // "skill1" is 1.2 s
    EXPECT_EQ(state(), HeroState::Attack);
    EXPECT_EQ(h->getInvulnerable(), 0);
}

TEST_F(HeroControllerTest, DuringATimeStopNoAttackStartsButTheCooldownRuns) {
    foe();
    h->setActive(true);
    until([&] { return h->getNormalAttacking(); }, 120);
    until([&] { return !h->getNormalAttacking(); }, 120);
    h->setCooldown(1.0f);
    h->addTimeStop();
    frames(30);
    EXPECT_NEAR(h->getCooldown(), 0.5f, 0.01f);
    frames(210);
    EXPECT_FALSE(h->getNormalAttacking());
    EXPECT_LE(h->getCooldown(), 0.0f);
    h->reduceTimeStop();
    frames(2);
    EXPECT_TRUE(h->getNormalAttacking());
}

// Counts the hooks of death.
class CountingHero : public QMBaseHero {
public:
    int deaths = 0;
    void onDead() override {
        ++deaths;
        QMBaseHero::onDead();
    }
};

TEST_F(HeroControllerTest, DyingInTheMiddleOfACastEndsTheCastAndDiesOnce) {
    QMHeroValue value;
    value.setInfo(10002, 10, 3);
    value.skillLevels = {{1, 1}};
    auto* dying = engine::makeAutoreleased<CountingHero>([&](CountingHero* c) { return c->init(value); });
    field->addChild(dying);
    QMGameState::getInstance()->heroes.push_back(dying);
    foe();
    dying->setActive(true);
    frames(40);
    dying->getMainSkill()->active(engine::Vec2(800, 400));
    until([&] { return dying->getController()->getCurStateId() == HeroState::MainSkill; }, 10);
    ASSERT_EQ(dying->getController()->getCurStateId(), HeroState::MainSkill);
    dying->getState()->setCurHp(0);
    frames(1);
    EXPECT_EQ(dying->getController()->getCurStateId(), ActionState::Death);
    EXPECT_FALSE(dying->getNormalAttacking());
    EXPECT_EQ(dying->deaths, 1);
    // A stun reaching the dying hero does not bring its life back to Act.
    dying->addInterrupt();
    frames(1);
    EXPECT_EQ(dying->getController()->getCurStateId(), ActionState::Death);
    EXPECT_EQ(dying->deaths, 1);
    // Its death animation ends in destroy; a fallen hero is never swept, so it stays on the field.
    until([&] { return dying->isDestroyed(); }, 120);
    EXPECT_TRUE(dying->isDestroyed());
    EXPECT_EQ(dying->getParent(), static_cast<engine::Node*>(field));
    EXPECT_EQ(dying->deaths, 1);
}

TEST_F(HeroControllerTest, AnInterruptInBirthOrWaitKeepsTheState) {
    EXPECT_EQ(state(), ActionState::Birth);
    h->addInterrupt();
    EXPECT_EQ(state(), ActionState::Birth);
    h->reduceInterrupt();
    frames(40);
    EXPECT_EQ(state(), ActionState::Birth); // born, but the battle has not started
    h->setActive(true);
    frames(1);
    h->onGameEnd();
    frames(2);
    EXPECT_EQ(state(), ActionState::Wait);
    h->addInterrupt();
    EXPECT_EQ(state(), ActionState::Wait);
}
} // namespace
