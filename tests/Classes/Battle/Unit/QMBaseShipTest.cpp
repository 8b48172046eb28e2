// The ship: its damage look by hit points (900 at the start: thresholds 600 and 300), its
// shield counted in fixed 1/60 s steps, and a shield of no time.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Classes/Battle/Skill/QMBaseSkill.h"

#include "Classes/Battle/BattleFixture.h"

namespace {
using battletest::BattleFixture;

class ShipTest : public BattleFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, because it provides the field used below.
        BattleFixture::SetUp();
        // The ship's hit points come from the player's level (5 here).
        QMDataManager::getInstance()->m_PlayerLevelConfig->getInfo(5)->hp = 900;
        // Added only after the level row was changed, since the ship takes its hit points from
        // that row; added earlier, it would not start with the 900 the thresholds are worked out
        // from.
        ship = field->addShip();
    }
    QMBaseShip* ship = nullptr;
};

TEST_F(ShipTest, TheDamageLookFollowsTheHitPoints) {
    ASSERT_EQ(ship->getState()->getCurHp(), 900);
    EXPECT_EQ(ship->getTwoThirds(), 600);
    EXPECT_EQ(ship->getOneThird(), 300);
    struct Step {
        int hp;
        int state;
    };
    // The steps share one ship and run in order. A value exactly on a threshold, 600 or 300, reads
    // as Intact, while 599, 301 and 299 fall into the bands next to it. The look can recover from
    // Wrecked when the hit points rise, but Destroyed is final, so the pair of 0 and 700 has to
    // stay last.
    const Step steps[] = {{650, ShipState::Intact},  {600, ShipState::Intact},  {599, ShipState::Damaged},
                          {299, ShipState::Wrecked}, {700, ShipState::Intact},  {300, ShipState::Intact},
                          {301, ShipState::Damaged}, {0, ShipState::Destroyed}, {700, ShipState::Destroyed}};
    for (const Step& s : steps) {
        ship->getState()->setCurHp(static_cast<float>(s.hp));
        frames(1);
        EXPECT_EQ(ship->getCurStateId(), s.state) << s.hp;
    }
}

TEST_F(ShipTest, AShieldLastsItsSecondsInFixedStepsAndOneOfNoTimeIsNone) {
    QMAtkValue atk;
    atk.attackType = ATTACK_MAGIC;
    atk.attackValue = 100;
    ship->setWudiState(3.0f);
    const int hp = ship->getState()->getCurHp();
    ship->beHurt(atk, nullptr, {330, 300});
    EXPECT_EQ(ship->getState()->getCurHp(), hp);
    EXPECT_TRUE(recorder.numbers.empty());
    // Long frames count as 1/60 s each: the shield is a number of frames, not of seconds.
    director->setTimeScale(4.0f);
    // 3 seconds are 3 * 60 = 180 steps: the shield still holds after frame 180 and is gone after
    // frame 181. The time scale of 4 must not shorten that count.
    frames(180);
    EXPECT_TRUE(ship->isInvincible());
    frames(1);
    EXPECT_FALSE(ship->isInvincible());
    director->setTimeScale(1.0f);

    // The same hit as before, now without the shield: it costs hit points, leaves one hit effect
    // and shows a number at the x passed in, where the shielded hit showed none.
    ship->beHurt(atk, nullptr, {330, 300});
    EXPECT_LT(ship->getState()->getCurHp(), hp);
    ASSERT_EQ(recorder.hits.size(), 1u);
    EXPECT_EQ(recorder.hits[0].aniName, "hit_ship");
    EXPECT_FLOAT_EQ(recorder.numbers[0].x, 330.0f);

    // A shield of 0 seconds is no shield, and takes a running one down.
    ship->setWudiState(0.0f);
    EXPECT_FALSE(ship->isInvincible());
    ship->setWudiState(5.0f);
    ship->setWudiState(0.0f);
    EXPECT_FALSE(ship->isInvincible());
    // 600 frames are ten seconds, twice the length of the shield that was taken down, so a
    // leftover counter would have had time to switch it back on.
    frames(600);
    EXPECT_FALSE(ship->isInvincible());
}

TEST_F(ShipTest, AMeleeEnemyStrikesTheShipOnItsRow) {
    QMBaseEnemy* melee = enemy(20001, {420, 250});
    melee->baseFireFun();
    // Has to stop the test on an empty list, because back() on an empty vector is undefined.
    ASSERT_FALSE(recorder.hits.empty());
    // The strike lands at the ship's x of 330, not at the enemy's 420, but keeps the enemy's own y
    // of 250.
    EXPECT_FLOAT_EQ(recorder.hits.back().x, 330.0f);
    EXPECT_FLOAT_EQ(recorder.hits.back().y, 250.0f);
}
} // namespace

namespace {
class HeroEnemyTest : public BattleFixture {};

TEST_F(HeroEnemyTest, AHeroHoldsTheSkillsOfItsLevelsTheMainOneApart) {
    struct Case {
        std::map<int, int> levels;
        bool main;
        size_t others;
    };
    // A level of 0 means the hero does not hold that skill. Levels 2, 1, 1 give the main skill and
    // two others, while 0, 3, 0 gives no main skill and one other.
    for (const Case& c : {Case{{{1, 1}, {2, 0}, {3, 0}}, true, 0}, Case{{{1, 2}, {2, 1}, {3, 1}}, true, 2},
                          Case{{{1, 0}, {2, 3}, {3, 0}}, false, 1}}) {
        QMBaseHero* h = hero(10002, 0, c.levels);
        EXPECT_EQ(h->getMainSkill() != nullptr, c.main);
        EXPECT_EQ(h->getSkills().size(), c.others);
        for (const auto& skill : h->getSkills()) EXPECT_NE(skill->getType(), SkillType::Main);
    }
}

TEST_F(HeroEnemyTest, AnEnemysLastHitIsReportedAndItsKillerNamed) {
    std::vector<int> hurt;
    struct Listener {
        std::vector<int>* hurt;
        void on(int, void* data) { hurt->push_back(static_cast<EnemyHurtPayload*>(data)->damage); }
    } listener{&hurt};
    ObserverCenter::getInstance()->addObserver(&listener, &Listener::on, EVENT_ENEMY_BE_HURT);
    QMBaseHero* killer = hero(10002, 0);
    QMBaseEnemy* boss = enemy(20001, {900, 300}, 30);
    boss->reduceInvulnerable();
    boss->setBoss();
    QMAtkValue atk;
    atk.attackType = ATTACK_MAGIC;
    // Far more than the boss's 30 hit points, yet both the event and the recorder must report 30:
    // the damage that counts is what the boss had left.
    atk.attackValue = 100000;
    boss->beHurt(atk, killer);
    // The listener lives on this function's stack, so the centre must let go of its address before
    // the test returns.
    ObserverCenter::getInstance()->removeObserver(&listener, EVENT_ENEMY_BE_HURT);
    EXPECT_EQ(hurt, std::vector<int>{30});
    EXPECT_EQ(recorder.bossDamage, std::vector<int>{30});
    ASSERT_EQ(recorder.kills.size(), 1u);
    EXPECT_EQ(recorder.kills[0].killer, killer);
    EXPECT_EQ(recorder.kills[0].victim, boss);
    // Its enemy row's skill parameters are its skill's base values.
    QMBaseEnemy* caster = enemy(20001, {900, 400});
    ASSERT_EQ(caster->getSkills().size(), 1u);
    EXPECT_FLOAT_EQ(caster->getSkills()[0]->getSkillValue(0), 2.0f);
    EXPECT_FLOAT_EQ(caster->getSkills()[0]->getSkillValue(1), 20002.0f);
}
} // namespace
