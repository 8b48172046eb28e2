// Bullets on the headless battlefield, built the way the battle scene builds them (the
// creation event): a homing bullet lands on its target only, and one whose target is gone
// flies on to the last point it knew; straight bullets keep their hit limits, hit each unit
// once and die off screen; attack 0 still gives buffs; invulnerable units are passed by; the
// ship is struck at its edge on the bullet's row, by homing bullets that carry an attack only.

#include <gtest/gtest.h>

#include "Classes/Battle/BattleFixture.h"
#include "Classes/Battle/Buff/QMBuffContainer.h"
#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Bullet/QMLockBullet.h"
#include "Classes/Battle/Bullet/QMNoHitBullet.h"
#include "Classes/Battle/Bullet/QMUnlockBullet.h"
#include "Classes/Foundation/Tools/Constant.h"

namespace {
using battletest::BattleFixture;

constexpr int kBullet = 30001; // 620 points per second, 31 x 20

class BulletTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        shooter = hero(10002, 0);
        shooter->reduceInvulnerable();
    }
    // Raises the creation event as a firer does; the bullet the field built, or null.
    QMBaseBullet* fire(QMBulletConfig* config, engine::Vec2 from) {
        const size_t before = QMGameState::getInstance()->bullets.size();
        CreateBulletPayload payload{config, from.x, from.y};
        ObserverCenter::getInstance()->notify(EVENT_CREATE_BULLET, &payload);
        const auto& bullets = QMGameState::getInstance()->bullets;
        return bullets.size() > before ? static_cast<QMBaseBullet*>(bullets.back().get()) : nullptr;
    }
    QMBaseEnemy* target(engine::Vec2 at) {
        QMBaseEnemy* e = enemy(20001, at, 100000);
        e->reduceInvulnerable();
        return e;
    }
    static int hp(QMUnit* u) { return u->getState()->getCurHp(); }
    static QMAtkValue magic(int value) {
        QMAtkValue atk;
        atk.attackType = ATTACK_MAGIC;
        atk.attackValue = value;
        return atk;
    }

    QMBaseHero* shooter = nullptr;
};

TEST_F(BulletTest, AHomingBulletFollowsItsTargetAndHitsOnlyIt) {
    QMBaseEnemy* near = target({600, 300});
    QMBaseEnemy* aimed = target({900, 300});
    const int nearHp = hp(near), aimedHp = hp(aimed);
    int hits = 0;
    QMBulletConfig* config = QMBulletConfig::createLock(kBullet, shooter, magic(500), aimed);
    config->onHit = [&hits](QMBaseBullet*, QMUnit*) { ++hits; };
    QMHandle<QMBaseBullet> bullet = fire(config, {200, 350});
    ASSERT_TRUE(bullet);
    aimed->setPosition(950, 320); // it moves; the bullet follows
    until([&] { return !bullet; }, 200);
    EXPECT_EQ(hp(near), nearHp);
    EXPECT_LT(hp(aimed), aimedHp);
    EXPECT_EQ(hits, 1);
}

TEST_F(BulletTest, ABulletWhoseTargetIsGoneLandsOnTheLastPointWithoutAHit) {
    QMBaseEnemy* aimed = target({900, 300});
    const engine::Vec2 point = aimed->getBodyColliderCenter();
    bool landed = false;
    QMBulletConfig* config = QMBulletConfig::createLock(kBullet, shooter, magic(500), aimed);
    config->onDead = [&landed](QMBaseBullet*) { landed = true; };
    QMHandle<QMBaseBullet> bullet = fire(config, {200, 350});
    frames(5);
    // The target is swept from the field mid-flight: the handle answers null from now on.
    aimed->destroy();
    QMGameState::getInstance()->sweep();
    until([&] { return landed; }, 200);
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->getPosition(), point);
    frames(2);
    EXPECT_FALSE(bullet);
}

TEST_F(BulletTest, StraightBulletsKeepTheirHitLimitsAndHitEachUnitOnce) {
    struct Case {
        int limit;
        int hits;
        bool diesOnLastHit;
    };
    for (const Case& c : {Case{1, 1, true}, Case{-1, 3, false}, Case{0, 0, false}, Case{2, 2, true}}) {
        QMGameState::getInstance()->reset();
        std::vector<QMBaseEnemy*> row = {target({500, 300}), target({700, 300}), target({900, 300})};
        std::vector<int> before;
        for (QMBaseEnemy* e : row) before.push_back(hp(e));
        int hits = 0;
        QMBulletConfig* config = QMBulletConfig::createUnlock(kBullet, shooter, magic(300), 0.0f, c.limit);
        config->onHit = [&hits](QMBaseBullet*, QMUnit*) { ++hits; };
        QMHandle<QMBaseBullet> bullet = fire(config, {300, 350});
        const unsigned frames = until([&] { return !bullet; }, 300);
        EXPECT_EQ(hits, c.hits) << c.limit;
        for (size_t i = 0; i < row.size(); ++i)
            EXPECT_EQ(hp(row[i]) < before[i], static_cast<int>(i) < c.hits) << c.limit << " unit " << i;
        // Off screen: 100 points past 1280 at 620 points a second from 300.
        if (!c.diesOnLastHit) {
            EXPECT_GE(frames, 105u) << c.limit;
        }
        for (QMBaseEnemy* e : row) e->destroy();
        QMGameState::getInstance()->sweep();
    }
}

TEST_F(BulletTest, AStraightBulletDiesOnceItIsAHundredPointsOutByAnySide) {
    for (float angle : {0.0f, 90.0f, 180.0f, 270.0f}) {
        QMHandle<QMBaseBullet> bullet =
            fire(QMBulletConfig::createUnlock(kBullet, shooter, magic(1), angle, -1), {640, 360});
        engine::Vec2 last;
        until(
            [&] {
                if (bullet) last = bullet->getPosition();
                return !bullet;
            },
            200);
        const bool out = last.x > 1380 - 11 || last.x < -100 + 11 || last.y > 820 - 11 || last.y < -100 + 11;
        EXPECT_TRUE(out) << angle << ": " << last.x << ", " << last.y;
    }
}

TEST_F(BulletTest, AttackZeroStillGivesBuffsAndInvulnerableUnitsAreLeftAlone) {
    QMBaseEnemy* plain = target({800, 300});
    const int before = hp(plain);
    int hits = 0;
    QMBulletConfig* config = QMBulletConfig::createLock(kBullet, shooter, magic(0), plain);
    config->addBuffConfig(QMBuffConfig::slowBuff(1, 5.0f, -0.5f));
    config->onHit = [&hits](QMBaseBullet*, QMUnit*) { ++hits; };
    QMHandle<QMBaseBullet> bullet = fire(config, {300, 350});
    until([&] { return !bullet; }, 200);
    EXPECT_EQ(hp(plain), before);
    EXPECT_EQ(plain->getBuffContainer()->getBuffs().size(), 1u);
    EXPECT_EQ(hits, 1);

    // A unit casting its main skill (or being born) takes neither damage nor buffs.
    QMBaseEnemy* shielded = target({800, 450});
    shielded->addInvulnerable();
    QMBulletConfig* straight = QMBulletConfig::createUnlock(kBullet, shooter, magic(500), 0.0f, -1);
    straight->addBuffConfig(QMBuffConfig::slowBuff(1, 5.0f, -0.5f));
    straight->onHit = [&hits](QMBaseBullet*, QMUnit*) { ++hits; };
    const int shieldedHp = hp(shielded);
    bullet = fire(straight, {300, 500});
    until([&] { return !bullet; }, 300);
    EXPECT_EQ(hp(shielded), shieldedHp);
    EXPECT_TRUE(shielded->getBuffContainer()->getBuffs().empty());
    EXPECT_EQ(hits, 1);
}

TEST_F(BulletTest, ANoHitBulletLandsCallsItsEndOnceAndGoesTheNextFrame) {
    int ends = 0;
    QMBulletConfig* config = QMBulletConfig::createNoHit(kBullet, shooter, {700, 300});
    config->onDead = [&ends](QMBaseBullet*) { ++ends; };
    QMHandle<QMBaseBullet> bullet = fire(config, {300, 300});
    until([&] { return ends > 0; }, 100);
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->getPosition(), engine::Vec2(700, 300));
    frames(1);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(ends, 1);
    // An id without a bullet row builds nothing.
    EXPECT_EQ(fire(QMBulletConfig::createNoHit(12345, shooter, {700, 300}), {0, 0}), nullptr);
}
TEST_F(BulletTest, TheShipIsStruckAtItsEdgeOnTheBulletsRowByHomingBulletsThatCarryAnAttack) {
    QMBaseShip* ship = field->addShip();
    QMBaseEnemy* gunner = target({900, 260});
    struct Case {
        const char* what;
        int hitLimit; // 0: homing at the ship
        int attack;
        engine::Vec2 from;
        bool struck;
    };
    // The straight ones fly left above the heroes' rows, across the whole ship.
    const Case cases[] = {
        {"homing", 0, 500, {600, 260}, true},
        {"homing with attack 0", 0, 0, {600, 260}, false},
        {"straight, first unit only", 1, 500, {600, 690}, false},
        {"straight, piercing", -1, 500, {600, 690}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.numbers.clear();
        recorder.hits.clear();
        const int before = hp(ship);
        QMBulletConfig* config = c.hitLimit == 0
            ? QMBulletConfig::createLock(kBullet, gunner, magic(c.attack), ship)
            : QMBulletConfig::createUnlock(kBullet, gunner, magic(c.attack), 180.0f, c.hitLimit);
        config->addBuffConfig(QMBuffConfig::slowBuff(1, 5.0f, -0.5f));
        int onHits = 0;
        engine::Vec2 end;
        config->onHit = [&onHits](QMBaseBullet*, QMUnit*) { ++onHits; };
        config->onDead = [&end](QMBaseBullet* b) { end = b->getPosition(); };
        QMHandle<QMBaseBullet> bullet = fire(config, c.from);
        ASSERT_TRUE(bullet);
        until([&] { return !bullet; }, 300);
        ASSERT_FALSE(bullet);
        EXPECT_EQ(onHits, 0) << "no onHit for the ship";
        EXPECT_TRUE(ship->getBuffContainer()->getBuffs().empty()) << "no buffs for the ship";
        if (c.struck) {
            EXPECT_LT(hp(ship), before);
            ASSERT_EQ(recorder.hits.size(), 1u);
            EXPECT_EQ(recorder.hits[0].aniName, "hit_ship");
            EXPECT_FLOAT_EQ(recorder.hits[0].x, Constant::SHIP_WIDTH - 30.0f);
            EXPECT_FLOAT_EQ(recorder.hits[0].y, end.y);
            ASSERT_EQ(recorder.numbers.size(), 1u);
            EXPECT_FLOAT_EQ(recorder.numbers[0].x, 330.0f);
            EXPECT_FLOAT_EQ(recorder.numbers[0].y, end.y);
        } else {
            EXPECT_EQ(hp(ship), before);
            EXPECT_TRUE(recorder.numbers.empty());
            EXPECT_TRUE(recorder.hits.empty());
        }
        // A straight bullet passes the ship and dies off screen.
        if (c.hitLimit != 0) {
            EXPECT_LT(end.x, -100.0f);
        }
    }
}

} // namespace
