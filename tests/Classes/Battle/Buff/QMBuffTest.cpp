// Buffs on units of the headless battlefield: a second identical buff refreshes instead of
// stacking, immunity refuses, durations 0 and negative, damage ticks, the knock-back's push,
// time kept while the owner is frozen (also for a buff that lands during the freeze), the
// skeleton held by a freeze buff and a time stop together, icons and pop-ups, and the
// attack-speed buff's effect on the pending normal attack.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Classes/Battle/BattleFixture.h"
#include "Classes/Battle/Buff/QMBaseBuff.h"
#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Buff/QMBuffContainer.h"
#include "Classes/Battle/Buff/QMBuffKinds.h"
#include "Classes/Battle/Buff/QMBuffManager.h"
#include "Classes/Battle/Hud/QMHpbarHud.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
using battletest::BattleFixture;

class BuffTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        a = hero(10002, 0);
        b = hero(10003, 1);
        foe = enemy(20001, {1000, 300});
    }
    QMBaseBuff* give(QMUnit* target, QMUnit* caster, const QMBuffConfig& config) {
        QMBaseBuff* buff = QMBuffManager::getInstance()->createBuff(caster, config);
        target->addBuff(buff);
        return buff;
    }
    static size_t count(QMUnit* u) { return u->getBuffContainer()->getBuffs().size(); }

    QMBaseHero* a = nullptr;
    QMBaseHero* b = nullptr;
    QMBaseEnemy* foe = nullptr;
};

TEST_F(BuffTest, TheSameBuffRefreshesAndOneFromAnotherCasterRunsBeside) {
    const QMBuffConfig slow = QMBuffConfig::slowBuff(90005, 2.0f, -0.5f);
    QMBaseBuff* first = give(foe, a, slow);
    frames(30);
    EXPECT_NEAR(first->getRemaining(), 1.5f, 0.02f);
    give(foe, a, slow);
    EXPECT_EQ(count(foe), 1u);
    EXPECT_FLOAT_EQ(first->getRemaining(), 2.0f);
    give(foe, b, slow);
    EXPECT_EQ(count(foe), 2u);
    // Two slows of -50 % from the base: the floor of 30 % of the base speed holds.
    EXPECT_FLOAT_EQ(foe->getState()->GetValue(StateType::MoveSpeed), 0.3f * 40.0f);
    frames(125);
    EXPECT_EQ(count(foe), 0u);
    EXPECT_FLOAT_EQ(foe->getState()->GetValue(StateType::MoveSpeed), 40.0f);
}

TEST_F(BuffTest, ImmunityRefusesTheKindAndItsEffect) {
    foe->addImmune(BuffType::Stun);
    const size_t children = foe->getChildrenCount();
    give(foe, a, QMBuffConfig::stunBuff(1, 1.0f, 0.0f));
    EXPECT_EQ(count(foe), 0u);
    EXPECT_EQ(foe->getInterrupt(), 0);
    EXPECT_EQ(foe->getChildrenCount(), children);
    // A plant is born immune to knock-back.
    QMBaseEnemy* plant = enemy(20009, {1000, 400});
    give(plant, a, QMBuffConfig::knockBackBuff(1, 90));
    EXPECT_EQ(count(plant), 0u);
}

TEST_F(BuffTest, DurationZeroEndsAtTheFirstFrameAndANegativeOneUntilRemoved) {
    QMBuffConfig zero = QMBuffConfig::propBuff(1, 0.0f);
    zero.addProp(StateBuffType::Armor, 1.0f);
    QMBuffConfig forever = QMBuffConfig::propBuff(2, -1.0f);
    forever.addProp(StateBuffType::Attack, 1.0f);
    const float armor = a->getState()->GetValue(StateType::Armor);
    QMBaseBuff* lasting = give(a, a, forever);
    give(a, a, zero);
    EXPECT_EQ(count(a), 2u);
    EXPECT_GT(a->getState()->GetValue(StateType::Armor), armor);
    frames(1);
    EXPECT_EQ(count(a), 1u);
    EXPECT_FLOAT_EQ(a->getState()->GetValue(StateType::Armor), armor);
    frames(600);
    EXPECT_EQ(count(a), 1u);
    a->removeBuff(lasting);
    EXPECT_EQ(count(a), 0u);
}

TEST_F(BuffTest, DamageTicksSpreadOverTheDuration) {
    struct Case {
        float duration;
        int ticks;
        size_t numbers;
    };
    foe->reduceInvulnerable(); // past its birth
    for (const Case& c : {Case{3.0f, 3, 3}, Case{2.0f, 4, 4}, Case{2.0f, 0, 0}}) {
        recorder.numbers.clear();
        QMAtkValue tick;
        tick.attackType = ATTACK_MAGIC;
        tick.attackValue = 10;
        give(foe, a, QMBuffConfig::burnBuff(c.ticks + 100, c.duration, tick, c.ticks));
        frames(static_cast<unsigned>(c.duration * 60) + 5);
        EXPECT_EQ(recorder.numbers.size(), c.numbers) << c.duration << "/" << c.ticks;
        EXPECT_EQ(count(foe), 0u);
    }
}

TEST_F(BuffTest, AKnockBackPushesItsDistanceFastestAtFirstAndAHeroGoesHome) {
    const float x0 = foe->getPositionX();
    give(foe, a, QMBuffConfig::knockBackBuff(1, 90));
    EXPECT_FLOAT_EQ(foe->getState()->GetValue(StateType::MoveSpeed), 0.0f);
    std::vector<float> xs;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        xs.push_back(foe->getPositionX());
    }
    EXPECT_NEAR(xs.back() - x0, 90.0f, 0.01f);
    EXPECT_GT(xs[0] - x0, xs[10] - xs[9]);
    EXPECT_EQ(count(foe), 0u);

    // A pushed hero is pushed left and comes back to its place when the push ends.
    give(b, foe, QMBuffConfig::knockBackBuff(2, 60));
    frames(5);
    EXPECT_LT(b->getPositionX(), VornTools::getHeroGridPos(1).x);
    frames(20);
    EXPECT_EQ(b->getPosition(), VornTools::getHeroGridPos(1));
}

TEST_F(BuffTest, AFrozenOwnersBuffsKeepTheirTimeAndAFreezeBuffNestsWithTheTimeStop) {
    QMBaseBuff* slow = give(foe, a, QMBuffConfig::slowBuff(1, 1.0f, -0.2f));
    frames(6);
    const float left = slow->getRemaining();
    foe->freeze();
    frames(120);
    EXPECT_FLOAT_EQ(slow->getRemaining(), left);
    foe->unfreeze();
    frames(6);
    EXPECT_LT(slow->getRemaining(), left);

    // A freeze buff and a main skill's time stop at once: the end of one leaves the other.
    give(foe, a, QMBuffConfig::freezeBuff(2, 0.5f));
    foe->addTimeStop();
    EXPECT_EQ(foe->getTimeStop(), 2);
    frames(40);
    EXPECT_EQ(foe->getTimeStop(), 1);
    EXPECT_FALSE(foe->ifCanUseSkill());
    foe->reduceTimeStop();
    EXPECT_TRUE(foe->ifCanUseSkill());
}

// A main skill's time stop freezes the entity; a freeze buff holds the unit's time-stop
// counter. Whichever lets go first, the skeleton stands still until the other has ended too.
TEST_F(BuffTest, AFreezeBuffAndATimeStopHoldTheSkeletonUntilTheLastOfThemEnds) {
    engine::TrackEntry* idle = foe->getSkeleton()->setAnimation(0, "idle", true);
    float last = idle->getTrackTime();
    // Whether the skeleton's time went on over a few frames.
    auto moved = [&] {
        frames(3);
        const float now = idle->getTrackTime();
        const bool on = now != last;
        last = now;
        return on;
    };
    auto stop = [&] { foe->freeze(); };
    auto stopEnds = [&] { foe->unfreeze(); };
    QMBaseBuff* freeze = nullptr;
    auto buff = [&] { freeze = give(foe, a, QMBuffConfig::freezeBuff(2, 0.4f)); };
    auto buffRunsOut = [&] { until([&] { return count(foe) == 0; }, 60); };
    auto buffTakenOff = [&] { foe->removeBuff(freeze); };

    struct Case {
        const char* what;
        std::vector<std::function<void()>> holds; // each step raises or drops one hold
    };
    const Case cases[] = {
        {"a stop begins and ends inside the buff", {buff, stop, stopEnds, buffRunsOut}},
        {"the buff lands in a stop and outlasts it", {stop, buff, stopEnds, buffRunsOut}},
        {"the buff is taken off inside a stop", {stop, buff, buffTakenOff, stopEnds}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(moved());
        for (size_t i = 0; i < c.holds.size(); ++i) {
            c.holds[i]();
            // Still while any hold is on; running again once the last one has gone.
            EXPECT_EQ(moved(), i + 1 == c.holds.size()) << "after step " << i;
        }
        EXPECT_FALSE(foe->isFrozen());
        EXPECT_EQ(foe->getTimeStop(), 0);
    }
}

// A buff that lands while its owner is frozen waits with the owner's other buffs: a frozen
// bullet still meets the frozen unit it hangs over, and its slow, burn and knock-back run
// their time, tick and push only from the thaw.
TEST_F(BuffTest, ABuffLandingOnAFrozenOwnerRunsOnlyFromTheThaw) {
    foe->reduceInvulnerable();
    QMAtkValue none;
    none.attackValue = 0;
    QMAtkValue tick;
    tick.attackValue = 40;
    QMBulletConfig* config = QMBulletConfig::createLock(30001, a, none, foe);
    config->addBuffConfig(QMBuffConfig::slowBuff(11, 1.0f, -0.5f));
    config->addBuffConfig(QMBuffConfig::burnBuff(12, 1.0f, tick, 5));
    config->addBuffConfig(QMBuffConfig::knockBackBuff(13, 90.0f));
    const engine::Vec2 at = foe->getBodyColliderCenter();
    CreateBulletPayload payload{config, at.x, at.y};
    ObserverCenter::getInstance()->notify(EVENT_CREATE_BULLET, &payload);
    ASSERT_FALSE(QMGameState::getInstance()->bullets.empty());
    QMEnity* bullet = QMGameState::getInstance()->bullets.back().get();
    // The time stop holds both before the next collision pass.
    bullet->freeze();
    foe->freeze();
    const engine::Vec2 stood = foe->getPosition();
    const int hp = foe->getState()->getCurHp();
    frames(90);
    ASSERT_EQ(count(foe), 3u) << "the frozen bullet met the frozen unit";
    for (QMBaseBuff* held : foe->getBuffContainer()->getBuffs())
        EXPECT_FLOAT_EQ(held->getRemaining(), held->getConfig().duration) << static_cast<int>(held->getType());
    EXPECT_EQ(foe->getPosition(), stood);
    EXPECT_EQ(foe->getState()->getCurHp(), hp);

    foe->unfreeze();
    bullet->unfreeze();
    frames(30);
    EXPECT_GT(foe->getPositionX(), stood.x + 80.0f) << "pushed once thawed";
    EXPECT_LT(foe->getState()->getCurHp(), hp) << "burning once thawed";
}

TEST_F(BuffTest, PropertyBuffsShowIconsAndPopUpsAtLeastAGapApart) {
    QMBuffConfig raise = QMBuffConfig::propBuff(7, 2.0f);
    raise.addProp(StateBuffType::Attack, 0.2f).addProp(StateBuffType::Armor, 0.3f);
    give(a, a, raise);
    QMHpbarHud* bar = a->getHpBar();
    EXPECT_EQ(bar->getBuffCount(6), 1);
    EXPECT_EQ(bar->getBuffCount(2), 1);
    // Key order: Attack (icon 6, "buff_19") then Armor (icon 2, "buff_17").
    EXPECT_EQ(a->getBuffContainer()->getPopUpQueue(), (std::deque<int>{6, 2}));
    frames(1);
    EXPECT_EQ(a->getBuffContainer()->getPopUpQueue(), (std::deque<int>{2}));
    frames(22);
    EXPECT_EQ(a->getBuffContainer()->getPopUpQueue().size(), 1u);
    frames(3);
    EXPECT_TRUE(a->getBuffContainer()->getPopUpQueue().empty());

    QMBuffConfig crit = QMBuffConfig::propBuff(8, 2.0f);
    crit.addProp(StateBuffType::CritRate, 0.2f);
    give(b, b, crit);
    EXPECT_TRUE(b->getBuffContainer()->getPopUpQueue().empty());
    EXPECT_TRUE(b->getHpBar()->getBuffIcons().empty());

    frames(120);
    EXPECT_EQ(bar->getBuffCount(6), 0);
    EXPECT_EQ(bar->getBuffCount(2), 0);
}

TEST_F(BuffTest, AnAttackSpeedBuffScalesThePendingAttackAndGivesItBack) {
    struct Case {
        float rate;
        float cooldownWhileRunning;
    };
    a->getState()->SetBaseValue(StateType::AttackInterval, 2.0f);
    for (const Case& c : {Case{1.0f, 0.5f}, Case{-0.5f, 2.0f}}) {
        a->setCooldown(1.0f);
        QMBuffConfig haste = QMBuffConfig::propBuff(9, -1.0f);
        haste.addProp(StateBuffType::AttackSpeed, c.rate);
        QMBaseBuff* buff = give(a, a, haste);
        EXPECT_FLOAT_EQ(a->getCooldown(), c.cooldownWhileRunning) << c.rate;
        a->removeBuff(buff);
        EXPECT_FLOAT_EQ(a->getCooldown(), 1.0f) << c.rate;
        EXPECT_FLOAT_EQ(a->getState()->GetValue(StateType::AttackInterval), 2.0f);

        // An attack lock in between leaves the wait alone, and the buff's end under the lock
        // still gives back what its start took.
        buff = give(a, a, haste);
        QMBuffConfig lock = QMBuffConfig::propBuff(10, -1.0f);
        lock.addProp(StateBuffType::AttackSpeed, -1.0f);
        QMBaseBuff* locked = give(a, a, lock);
        EXPECT_FLOAT_EQ(a->getCooldown(), c.cooldownWhileRunning) << c.rate;
        a->removeBuff(buff);
        a->removeBuff(locked);
        EXPECT_FLOAT_EQ(a->getCooldown(), 1.0f) << c.rate << " across a lock";
        EXPECT_FLOAT_EQ(a->getState()->GetValue(StateType::AttackInterval), 2.0f);
    }
}
} // namespace
