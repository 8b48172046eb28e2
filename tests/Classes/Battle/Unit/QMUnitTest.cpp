// The unit base on the headless battlefield: its counters nest, an attack becomes a number,
// a hit effect and lost hit points (or nothing while invulnerable), the skeleton's speed
// follows the move and attack speed, and auras reach only their side.

#include <gtest/gtest.h>

#include "Classes/Battle/BattleFixture.h"
#include "Classes/Battle/Buff/QMBaseBuff.h"
#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/Buff/QMBuffContainer.h"
#include "Classes/Battle/Buff/QMBuffManager.h"
#include "Classes/Battle/Hud/QMHpbarHud.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
using battletest::BattleFixture;

class UnitTest : public BattleFixture {};

// The hooks of the three counters, counted.
class CountingHero : public QMBaseHero {
public:
    int interrupts = 0, timeStops = 0, timeStopEnds = 0, disappears = 0, disappearEnds = 0;
    void onInterrupt() override {
        ++interrupts;
        QMBaseHero::onInterrupt();
    }
    void onTimeStop() override {
        ++timeStops;
        QMBaseHero::onTimeStop();
    }
    void onTimeStopEnd() override {
        ++timeStopEnds;
        QMBaseHero::onTimeStopEnd();
    }
    void onDisappear() override {
        ++disappears;
        QMBaseHero::onDisappear();
    }
    void onDisappearEnd() override {
        ++disappearEnds;
        QMBaseHero::onDisappearEnd();
    }
};

TEST_F(UnitTest, CountersNestAndTheirHooksRunOnTheFirstRaiseAndLastLowering) {
    QMHeroValue value;
    value.setInfo(10002, 10, 3);
    auto* unit = engine::makeAutoreleased<CountingHero>([&](CountingHero* h) { return h->init(value); });
    ASSERT_NE(unit, nullptr);
    field->addChild(unit);

    unit->addInterrupt();
    unit->addInterrupt();
    unit->reduceInterrupt();
    EXPECT_FALSE(unit->ifCanUseSkill());
    EXPECT_EQ(unit->interrupts, 1);
    unit->reduceInterrupt();
    unit->reduceInterrupt(); // one too many keeps the counter at 0
    EXPECT_EQ(unit->getInterrupt(), 0);

    unit->addTimeStop();
    unit->addTimeStop();
    unit->reduceTimeStop();
    EXPECT_FALSE(unit->ifCanUseSkill());
    EXPECT_EQ(unit->timeStopEnds, 0);
    unit->reduceTimeStop();
    EXPECT_EQ(unit->timeStops, 1);
    EXPECT_EQ(unit->timeStopEnds, 1);
    EXPECT_TRUE(unit->ifCanUseSkill());

    unit->addDisappear();
    unit->addDisappear();
    EXPECT_FALSE(unit->ifBeAttackAble());
    EXPECT_FALSE(unit->getBodyCollider()->isEnabled());
    EXPECT_FALSE(unit->getHpBar()->isVisible());
    EXPECT_TRUE(unit->getSkeleton()->isVisible());
    unit->reduceDisappear();
    EXPECT_EQ(unit->disappearEnds, 0);
    unit->reduceDisappear();
    EXPECT_EQ(unit->disappears, 1);
    EXPECT_EQ(unit->disappearEnds, 1);
    EXPECT_TRUE(unit->getBodyCollider()->isEnabled());
}

TEST_F(UnitTest, AnAttackBecomesANumberAHitEffectAndLostHitPoints) {
    QMBaseHero* h = hero();
    QMUnitState* stats = h->getState();
    QMAtkValue magic;
    magic.attackType = ATTACK_MAGIC; // never dodged
    magic.attackValue = 100000;

    // Being born: invulnerable, nothing happens at all.
    ASSERT_GT(h->getInvulnerable(), 0);
    h->beHurt(magic, nullptr);
    EXPECT_EQ(stats->getCurHp(), static_cast<int>(stats->GetValue(StateType::Hp)));
    EXPECT_TRUE(recorder.numbers.empty());
    h->reduceInvulnerable();

    // No hit animation: a number but no hit effect. Hit points 5 and a big hit leave 0.
    stats->setCurHp(5);
    h->beHurt(magic, nullptr);
    ASSERT_EQ(recorder.numbers.size(), 1u);
    EXPECT_EQ(recorder.numbers[0].numType, 1);
    EXPECT_GT(recorder.numbers[0].amount, 5);
    const engine::Vec2 centre = h->getBodyColliderCenter();
    EXPECT_FLOAT_EQ(recorder.numbers[0].x, centre.x + QMUnit::kNumberOffsetX);
    EXPECT_TRUE(recorder.hits.empty());
    EXPECT_EQ(stats->getCurHp(), 0);
    EXPECT_TRUE(h->isDead());
    EXPECT_FLOAT_EQ(h->getHpBar()->getHpPercent(), 0.0f);
    EXPECT_TRUE(h->isTinted());

    magic.hitAniName = "hit_2";
    h->beHurt(magic, nullptr);
    ASSERT_EQ(recorder.hits.size(), 1u);
    EXPECT_EQ(recorder.hits[0].aniName, "hit_2");

    // Healing: a number of kind 2 and the bar back up.
    h->setDead(false);
    h->beRecovery(40);
    EXPECT_EQ(recorder.numbers.back().numType, 2);
    EXPECT_EQ(stats->getCurHp(), 40);
    EXPECT_GT(h->getHpBar()->getHpPercent(), 0.0f);

    // The tint goes after 0.2 s.
    frames(13);
    EXPECT_FALSE(h->isTinted());
}

TEST_F(UnitTest, TheSkeletonSpeedFollowsMoveAndAttackSpeed) {
    QMBaseHero* h = hero();
    engine::SkeletonAnimation* skeleton = h->getSkeleton();
    ASSERT_FLOAT_EQ(h->getAtkAniDuration(), 0.6f);
    // A hero has no base move speed: the skeleton keeps its own pace instead of dividing by 0.
    skeleton->setTimeScale(0.25f);
    h->setSpineSpeedByMoveSpeed();
    EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 1.0f);

    struct Case {
        float interval;
        float scale;
    };
    for (const Case& c : {Case{0.3f, 2.0f}, Case{0.6f, 1.0f}, Case{1.5f, 1.0f}}) {
        h->getState()->SetBaseValue(StateType::AttackInterval, c.interval);
        h->setSpineSpeedByAtkSpeed();
        EXPECT_FLOAT_EQ(skeleton->getTimeScale(), c.scale) << c.interval;
    }
    h->getState()->AddBuffSkills(StateBuffType::AttackSpeed, -1.0f);
    h->setSpineSpeedByAtkSpeed();
    EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 0.0f);

    // An enemy slowed to a third of its base speed plays its walk at a third.
    QMBaseEnemy* e = enemy(20001, {1000, 300});
    e->getState()->AddBuffSkills(StateBuffType::MoveSpeed, -0.5f);
    e->setSpineSpeedByMoveSpeed();
    EXPECT_FLOAT_EQ(e->getSkeleton()->getTimeScale(), 0.5f);
}

TEST_F(UnitTest, AnAuraReachesOnlyUnitsOfItsKindAndSideAndEndsWithItsOwner) {
    QMBaseHero* h = hero(10002, 0);
    QMBaseHero* other = hero(10003, 1);
    QMBaseEnemy* e = enemy(20001, {1000, 300});
    QMBuffConfig config = QMBuffConfig::propBuff(90003, -1.0f);
    config.addProp(StateBuffType::Attack, 0.5f);
    engine::RefPtr<QMBaseBuff> prototype(QMBuffManager::getInstance()->createBuff(h, config));

    HaloStartPayload wrongSide{static_cast<int>(UnitType::Hero), static_cast<int>(UnitCamp::Enemy), false,
                               prototype.get()};
    ObserverCenter::getInstance()->notify(EVENT_HALO_SKILL_START, &wrongSide);
    EXPECT_TRUE(h->getBuffContainer()->getBuffs().empty());

    HaloStartPayload ours{static_cast<int>(UnitType::Hero), static_cast<int>(UnitCamp::Player), false, prototype.get()};
    ObserverCenter::getInstance()->notify(EVENT_HALO_SKILL_START, &ours);
    EXPECT_EQ(h->getBuffContainer()->getBuffs().size(), 1u);
    EXPECT_EQ(other->getBuffContainer()->getBuffs().size(), 1u);
    EXPECT_TRUE(e->getBuffContainer()->getBuffs().empty());
    EXPECT_FLOAT_EQ(h->getState()->GetValue(StateType::Attack),
                    static_cast<int>(1.5f * h->getState()->GetBaseValue(StateType::Attack)));

    HaloEndPayload end{h, 90003};
    ObserverCenter::getInstance()->notify(EVENT_HALO_SKILL_END, &end);
    EXPECT_TRUE(h->getBuffContainer()->getBuffs().empty());
    EXPECT_TRUE(other->getBuffContainer()->getBuffs().empty());
    EXPECT_FLOAT_EQ(h->getState()->GetValue(StateType::Attack), h->getState()->GetBaseValue(StateType::Attack));
}
} // namespace
