// Area effects on the headless battlefield, built through the creation event: strikes per
// "e_aoe" event or once without a picture, an interval effect's strikes over its duration,
// whom each target kind reaches, the mirrored box of an enemy-side caster, and the
// invulnerable left alone.

#include <gtest/gtest.h>

#include "Classes/Battle/Aoe/QMAoeConfig.h"
#include "Classes/Battle/Aoe/QMAoeInstant.h"
#include "Classes/Battle/Aoe/QMAoeInterval.h"
#include "Classes/Battle/BattleFixture.h"
#include "Classes/Battle/Buff/QMBuffContainer.h"
#include "Classes/Battle/Collider/QMCollider.h"

namespace {
using battletest::BattleFixture;

constexpr int kPlain = 40000; // no picture
constexpr int kOneStrike = 40008; // aoe_1: "aoe" with one "e_aoe"
constexpr int kTwoStrikes = 40010; // aoe_3: "aoe" with two "e_aoe"
constexpr int kLooping = 40001; // aoe_2: "start", "aoe", "end"

class AoeTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        caster = hero(10002, 0);
        foe = enemy(20001, {800, 300}, 100000);
        foe->reduceInvulnerable();
        ally = hero(10003, 1);
        ally->reduceInvulnerable();
    }
    QMBaseAoe* cast(QMAoeConfig* config, engine::Vec2 at) {
        CreateAoePayload payload{config, at.x, at.y};
        ObserverCenter::getInstance()->notify(EVENT_CREATE_AOE, &payload);
        return static_cast<QMBaseAoe*>(QMGameState::getInstance()->aoes.back().get());
    }
    static QMAtkValue magic(int value) {
        QMAtkValue atk;
        atk.attackType = ATTACK_MAGIC;
        atk.attackValue = value;
        return atk;
    }
    static int hp(QMUnit* u) { return u->getState()->getCurHp(); }
    // The foe stands at (800, 300): its body is 70 x 100 above that point.
    engine::Vec2 onFoe() const { return {800, 350}; }

    QMBaseHero* caster = nullptr;
    QMBaseHero* ally = nullptr;
    QMBaseEnemy* foe = nullptr;
};

TEST_F(AoeTest, AnInstantEffectStrikesOnItsEventsOrOnceWithoutAPicture) {
    struct Case {
        int id;
        int strikes;
    };
    for (const Case& c : {Case{kPlain, 1}, Case{kOneStrike, 1}, Case{kTwoStrikes, 2}}) {
        recorder.numbers.clear();
        QMHandle<QMBaseAoe> aoe = cast(QMAoeConfig::createInstant(c.id, caster, magic(100), {200, 200}), onFoe());
        until([&] { return !aoe; }, 120);
        EXPECT_FALSE(aoe) << c.id;
        // Both boxes cover the foe: each strike reaches it twice.
        EXPECT_EQ(recorder.numbers.size(), static_cast<size_t>(2 * c.strikes)) << c.id;
    }
}

TEST_F(AoeTest, AnIntervalEffectStrikesWhenItsLoopBeginsThenOncePerInterval) {
    struct Case {
        int id;
        float duration, interval;
        int strikes;
    };
    // 1.9 s every 0.4 s: the opening strike and four more before the time runs out; a
    // duration of 0 gives the opening strike only. (Counted on a kept effect, which the
    // sweep takes off the field but cannot free.)
    for (const Case& c : {Case{kLooping, 1.9f, 0.4f, 5}, Case{kPlain, 1.9f, 0.4f, 5}, Case{kPlain, 0.0f, 0.4f, 1},
                          Case{kLooping, 0.0f, 0.4f, 1}}) {
        engine::RefPtr<QMBaseAoe> aoe =
            cast(QMAoeConfig::createInterval(c.id, caster, magic(10), {200, 200}, c.duration, c.interval), onFoe());
        const unsigned took = until([&] { return aoe->isDestroyed(); }, 400);
        EXPECT_EQ(aoe->getStrikeCount(), c.strikes) << c.id << " " << c.duration;
        // With "start" and "end" the effect lasts 0.3 s longer on each side.
        const unsigned expected = static_cast<unsigned>(c.duration * 60) + (c.id == kLooping ? 36 : 0);
        EXPECT_NEAR(static_cast<int>(took), static_cast<int>(expected), 4) << c.id << " " << c.duration;
    }
}

TEST_F(AoeTest, TargetKindsDecideWhomAStrikeReaches) {
    QMBaseShip* ship = field->addShip();
    ship->reduceInvulnerable();
    const int shipHp = hp(ship), foeHp = hp(foe), allyHp = hp(ally);
    // An enemy's effect at the ship reaches the ship only.
    cast(QMAoeConfig::createInstant(kPlain, foe, magic(50), {2000, 2000}, UnitType::Ship), {300, 360});
    frames(2);
    EXPECT_LT(hp(ship), shipHp);
    EXPECT_EQ(hp(ally), allyHp);
    // A hero's effect over everyone reaches the other camp's units, never the ship or its own.
    const int shipAfter = hp(ship);
    cast(QMAoeConfig::createInstant(kPlain, caster, magic(50), {2000, 2000}), {640, 360});
    frames(2);
    EXPECT_LT(hp(foe), foeHp);
    EXPECT_EQ(hp(ally), allyHp);
    EXPECT_EQ(hp(ship), shipAfter);
}

TEST_F(AoeTest, AttackZeroGivesBuffsAndTheInvulnerableAreLeftAlone) {
    QMAoeConfig* config = QMAoeConfig::createInstant(kPlain, caster, magic(0), {200, 200});
    config->addBuffConfig(QMBuffConfig::slowBuff(3, 5.0f, -0.3f));
    const int before = hp(foe);
    cast(config, onFoe());
    frames(2);
    EXPECT_EQ(hp(foe), before);
    EXPECT_EQ(foe->getBuffContainer()->getBuffs().size(), 1u);

    QMBaseEnemy* born = enemy(20002, {800, 450}); // still being born: invulnerable
    QMAoeConfig* hit = QMAoeConfig::createInstant(kPlain, caster, magic(100), {200, 200});
    hit->addBuffConfig(QMBuffConfig::slowBuff(4, 5.0f, -0.3f));
    const int bornHp = hp(born);
    cast(hit, {800, 500});
    frames(2);
    EXPECT_EQ(hp(born), bornHp);
    EXPECT_TRUE(born->getBuffContainer()->getBuffs().empty());
}

TEST_F(AoeTest, AnEnemySideEffectIsMirroredWithItsSecondBoxAtTheMirroredAnchor) {
    QMDataManager::getInstance()->m_AoeInfo->getInfoById(kPlain)->anchorX = 0.2f;
    QMBaseAoe* ours = cast(QMAoeConfig::createInstant(kPlain, caster, magic(1), {100, 50}), {500, 300});
    QMBaseAoe* theirs = cast(QMAoeConfig::createInstant(kPlain, foe, magic(1), {100, 50}), {500, 300});
    EXPECT_FALSE(ours->isFlipped());
    EXPECT_TRUE(theirs->isFlipped());
    ASSERT_EQ(ours->getColliders().size(), 2u);
    ASSERT_EQ(theirs->getColliders().size(), 2u);
    EXPECT_FLOAT_EQ(ours->getColliders()[1]->getBoundingRect().getMinX(), 480.0f);
    EXPECT_FLOAT_EQ(theirs->getColliders()[0]->getBoundingRect().getMinX(), 480.0f);
    EXPECT_FLOAT_EQ(theirs->getColliders()[1]->getBoundingRect().getMinX(), 420.0f);
}
} // namespace
