// What every controller does with an acting unit, on a hero (a foe in reach) and on a melee
// enemy (at the ship): a stun and a vine reset it to Act and hold it there until the last of
// them has ended; a ready sub skill is cast in the active-skill state, cast again when it is
// ready once more as its animation ends, and told each time that state is left.

#include <gtest/gtest.h>

#include "Classes/Battle/BattleFixture.h"
#include "Classes/Battle/Buff/QMBaseBuff.h"
#include "Classes/Battle/Buff/QMBuffManager.h"
#include "Classes/Battle/Controller/QMHeroController.h"
#include "Classes/Battle/Controller/QMMeleeEnemyController.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {
using battletest::BattleFixture;

// A sub skill of the sample rows ("skill2", 0.8 s) that counts its casts and their ends. Made
// after its owner's birth, it never readies by itself: the test says when it is ready.
class CountingSkill : public QMLuaSubSkill {
public:
    static constexpr int kRow = 90005;
    static CountingSkill* create(QMUnit* owner) {
        return engine::makeAutoreleased<CountingSkill>([owner](CountingSkill* s) { return s->init(kRow, owner); });
    }
    void onCast() override {
        ++casts;
        QMLuaSubSkill::onCast();
    }
    void onSkillEnd() override {
        ++ends;
        QMLuaSubSkill::onSkillEnd();
    }
    int casts = 0;
    int ends = 0;
};

struct Actor {
    const char* what;
    bool hero;
    int attack;      // its attacking state
    int activeSkill; // its active-skill state
};
const Actor kActors[] = {
    {"hero", true, HeroState::Attack, HeroState::ActiveSkill},
    {"melee enemy", false, MeleeState::Attack, MeleeState::ActiveSkill},
};

class ActingRulesTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        field->addShip();
    }
    // The unit of `actor`, born and attacking.
    QMUnit* attacking(const Actor& actor) {
        QMUnit* unit = nullptr;
        if (actor.hero) {
            QMBaseEnemy* foe = enemy(20001, {800, 500}, 1000000);
            while (foe->getInvulnerable() > 0) foe->reduceInvulnerable();
            unit = hero(10002, 0);
        } else {
            unit = enemy(20001, {420, 300}, 100000); // the ship in reach
        }
        unit->setActive(true);
        until([&] { return state(unit) == actor.attack; }, 120);
        return unit;
    }
    static int state(QMUnit* u) { return u->getController()->getCurStateId(); }
    static void give(QMUnit* u, const QMBuffConfig& config) {
        u->addBuff(QMBuffManager::getInstance()->createBuff(u, config));
    }
};

TEST_F(ActingRulesTest, AStunAndAVineHoldAnActingUnitInActUntilTheLastEnds) {
    for (const Actor& actor : kActors) {
        SCOPED_TRACE(actor.what);
        QMUnit* u = attacking(actor);
        ASSERT_EQ(state(u), actor.attack);
        give(u, QMBuffConfig::stunBuff(1, 0.5f, 0.0f));
        give(u, QMBuffConfig::vineBuff(2, 1.0f, QMAtkValue{}, 0));
        u->setCooldown(0.0f); // free to strike at once: only the hold keeps it in Act
        EXPECT_EQ(u->getInterrupt(), 2);
        EXPECT_EQ(state(u), ActionState::Act);
        EXPECT_EQ(u->getSkeleton()->getCurrent(0)->getAnimationName(), "idle");
        frames(36); // the stun is over, the vine holds on
        EXPECT_EQ(u->getInterrupt(), 1);
        EXPECT_EQ(state(u), ActionState::Act);
        EXPECT_FALSE(u->getNormalAttacking());
        const unsigned held = until([&] { return state(u) != ActionState::Act; }, 60);
        EXPECT_EQ(u->getInterrupt(), 0);
        EXPECT_NEAR(static_cast<int>(held), 24, 2); // the rest of the vine's second
        until([&] { return state(u) == actor.attack; }, 120);
        EXPECT_EQ(state(u), actor.attack);
    }
}

TEST_F(ActingRulesTest, AReadySubSkillIsCastCastAgainWhenReadyAtItsEndAndToldEachEnd) {
    for (const Actor& actor : kActors) {
        SCOPED_TRACE(actor.what);
        QMUnit* u = attacking(actor);
        auto* skill = CountingSkill::create(u);
        u->addSkill(skill);
        skill->setReady(true);
        until([&] { return state(u) == actor.activeSkill; }, 60); // a running attack ends first
        ASSERT_EQ(state(u), actor.activeSkill);
        EXPECT_EQ(skill->casts, 1);
        EXPECT_EQ(skill->ends, 0);
        EXPECT_TRUE(u->getNormalAttacking());
        EXPECT_EQ(u->getSkeleton()->getCurrent(0)->getAnimationName(), "skill2");

        // Ready again before the cast's animation ends: the state is left and entered anew.
        skill->setReady(true);
        bool left = false;
        const unsigned cast = until(
            [&] {
                left = left || state(u) != actor.activeSkill;
                return skill->casts == 2;
            },
            120);
        EXPECT_FALSE(left) << "cast again from the state itself";
        EXPECT_NEAR(static_cast<int>(cast), 48, 2); // "skill2" is 0.8 s
        EXPECT_EQ(state(u), actor.activeSkill);
        EXPECT_EQ(skill->ends, 1);

        // Not ready at the end of the second: the state is left for good.
        until([&] { return state(u) != actor.activeSkill; }, 120);
        EXPECT_EQ(skill->casts, 2);
        EXPECT_EQ(skill->ends, 2);
        EXPECT_FALSE(skill->isActive());
    }
}
} // namespace
