// Skills that play out over time: the volleys, the jumping casts (whole and cut
// short) and the card thrower.

#include "support/SkillBattle.h"

#include "Classes/Battle/Skill/Enemy/QMEnemySkill007FearFall.h"
#include "Classes/Battle/Skill/Family/QMJumpStrikeSkill.h"
#include "Classes/Battle/Skill/Family/QMVolleySkill.h"
#include "Classes/Battle/Skill/Hero/QMSkill022FearFall.h"
#include "Classes/Battle/Skill/Hero/QMSkill062PowerCard.h"
#include "Classes/Battle/Skill/Hero/QMSkill064SwordDance.h"
#include "Classes/Foundation/Tools/VornTools.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using skilltest::SkillBattle;

// Plays skills frame by frame and checks the requests, positions and counters they leave at chosen
// moments. Tests change the skill row first, then create the skill, start it with Fire or onCast
// and let frames drive its timers and animation events. Requests and cast events gather in the
// shared battle until a test clears them. Casts that are cut short end through onSkillEnd, which
// must undo the blink, the hiding and the invulnerability. Frame counts are chosen to fall between
// two events, at 60 frames a second.
class SkillSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle = std::make_unique<SkillBattle>();
        QMGameState::getInstance()->mode = GameMode::Pve;
        hero = battle->hero(10001, engine::Vec2(200, 400));
        ASSERT_NE(hero, nullptr);
        QMUnitState* stats = hero->getState();
        stats->SetBaseValue(StateType::AttackRangeMin, 0);
        stats->SetBaseValue(StateType::AttackRange, 900);
        // The hero keeps whatever protection it was born with, so tests compare the counter with
        // this number instead of zero.
        baseline = hero->getInvulnerable();
    }
    void TearDown() override { battle.reset(); }

    // Removes the protection an enemy is born with, layer by layer, so that skills can choose and
    // hit it.
    QMBaseEnemy* target(engine::Vec2 at) {
        QMBaseEnemy* enemy = battle->enemy(20001, at);
        while (enemy->getInvulnerable() > 0) enemy->reduceInvulnerable();
        return enemy;
    }
    // Hands out the shared row itself, not a copy, so a change made through it reaches skills
    // created afterwards.
    Skill_Info* row(int id) { return QMDataManager::getInstance()->m_SkillInfo->getInfoById(id); }
    size_t count(int event) const {
        size_t n = 0;
        for (const auto& r : battle->requests) n += r.event == event ? 1 : 0;
        return n;
    }
    size_t fires() const {
        size_t n = 0;
        for (const auto& [id, unit] : battle->castEvents) n += id == EVENT_HERO_MAIN_SKILL_FIRE ? 1 : 0;
        return n;
    }

    std::unique_ptr<SkillBattle> battle;
    QMBaseHero* hero = nullptr;
    int baseline = 0;
};

TEST_F(SkillSequenceTest, ArrowRainShootsItsCountAndStopsWhenNoEnemyIsLeft) {
    // The third value holds the number of arrows; it is set before the skill is created.
    row(90004)->attributes[2].baseVal = 5;
    QMBaseEnemy* enemy = target(engine::Vec2(700, 400));
    auto* rain = battle->skill<QMVolleySkill>(90004, hero);
    rain->Fire();
    // Ten frames are about 0.167 s, just past the first arrow at 0.16 s. Five arrows need 0.8 s,
    // well within the 70 frames run in all.
    battle->frames(10); // one arrow every 0.16 s
    EXPECT_EQ(count(EVENT_CREATE_BULLET), 1u);
    battle->frames(60);
    EXPECT_EQ(count(EVENT_CREATE_BULLET), 5u);
    EXPECT_FALSE(rain->isRunning());
    // A counter back at zero lets the same skill fire a full second volley below.
    EXPECT_EQ(rain->getCounter(), 0);

    battle->requests.clear();
    rain->Fire();
    // 21 frames are 0.35 s: arrows at 0.16 and 0.32 s are out, and the third, due at 0.48 s, must
    // not follow once the enemy is gone.
    battle->frames(21); // two arrows, then the enemy goes
    enemy->addDisappear();
    battle->frames(60);
    EXPECT_EQ(count(EVENT_CREATE_BULLET), 2u);
    EXPECT_FALSE(rain->isRunning());
}

TEST_F(SkillSequenceTest, FireRainSweepsTheThreeRowsHalfASecondApart) {
    auto* rain = battle->skill<QMVolleySkill>(90025, hero);
    rain->Fire();
    // Despite the name, these are the numbers of requests made so far, sampled every half second;
    // the last sample shows that no fourth row comes.
    std::vector<float> xs;
    for (int step = 0; step < 4; ++step) {
        battle->frames(30);
        xs.push_back(static_cast<float>(battle->requests.size()));
    }
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 3}));
    ASSERT_EQ(battle->requests.size(), 3u);
    const float left = 360;
    for (size_t k = 0; k < 3; ++k) {
        // The centres lie at 510, 810 and 1110.
        EXPECT_EQ(battle->requests[k].x, left + 150 + 300 * static_cast<float>(k));
        EXPECT_EQ(battle->requests[k].y, 360.0f);
        EXPECT_EQ(battle->requests[k].atk.attackValue, 55); // a quarter of 220
    }
}

TEST_F(SkillSequenceTest, VolleyCountsAreWholeNumbersAndAlwaysEnd) {
    target(engine::Vec2(700, 400));
    struct Case {
        float count;
        size_t strikes;
    };
    for (const Case& c : {Case{4, 4}, Case{2.7f, 2}, Case{0.5f, 0}, Case{-3, 0}}) {
        auto* strike = battle->skill<QMVolleySkill>(90040, hero);
        // Index 5 counts from 1, so this is sv4. Fractions are cut off, giving 2 strikes for 2.7
        // and none for 0.5, and a negative count ends at once instead of running on.
        strike->setBaseValue(5, c.count);
        battle->requests.clear();
        strike->Fire();
        battle->frames(60 * 3);
        EXPECT_EQ(count(EVENT_CREATE_AOE), c.strikes) << c.count;
        EXPECT_FALSE(strike->isRunning()) << c.count;
        // The loop makes a new skill for each case, so the old one is taken off the hero first.
        strike->removeFromParent();
    }
}

TEST_F(SkillSequenceTest, FearFallBlinksOutStunsAndComesBackEvenWhenCutShort) {
    row(90022)->aniName = "jump";
    const engine::Vec2 home = VornTools::getHeroGridPos(1);
    // The same cast is played twice, once to its strike and once stopped right after the blink;
    // both must leave the hero in the same state.
    for (bool cut : {false, true}) {
        hero->setPosition(home.x, home.y);
        battle->requests.clear();
        battle->castEvents.clear();
        auto* fear = battle->skill<QMSkill022FearFall>(90022, hero);
        // The point passed is the origin, yet the hero lands at (640, 400): this skill does not go
        // to the cast point.
        fear->active(engine::Vec2());
        fear->onCast();
        EXPECT_EQ(hero->getInvulnerable(), baseline + 1);
        battle->frames(8); // past "e_blink1"
        EXPECT_EQ(hero->getPosition(), engine::Vec2(640, 400));
        if (cut) {
            fear->onSkillEnd();
        } else {
            battle->frames(28);
            ASSERT_EQ(battle->requests.size(), 1u);
            EXPECT_EQ(battle->requests[0].id, 40000);
            // The standard record: Attack 100 x sv0 1.6 + sv1 60 (the enemy's fear fall is the one without damage).
            EXPECT_EQ(battle->requests[0].atk.attackValue, 220);
            EXPECT_EQ(battle->requests[0].buffs.at(0).type, BuffType::Stun);
            fear->onSkillEnd();
        }
        EXPECT_EQ(hero->getPosition(), home) << cut;
        EXPECT_EQ(hero->getInvulnerable(), baseline) << cut;
        EXPECT_EQ(hero->getZOrderOffset(), 0.0f) << cut;
        // The fire event is sent once per cast, even if the cast is stopped before its strike.
        EXPECT_EQ(fires(), 1u) << cut;
        fear->removeFromParent();
    }
}

TEST_F(SkillSequenceTest, SwordDanceCritsOnItsSixthStrikeAndReturnsVisible) {
    row(90064)->aniName = "jump";
    const engine::Vec2 home = VornTools::getHeroGridPos(1);
    hero->setPosition(home.x, home.y);
    auto* dance = battle->skill<QMSkill064SwordDance>(90064, hero);
    dance->active(engine::Vec2(800, 420));
    // Fire is called directly, without the animation. The seventh strike shows that the sure crit
    // belongs to the sixth alone and the hero's own 0.1 returns.
    for (int k = 0; k < 7; ++k) dance->Fire();
    ASSERT_EQ(battle->requests.size(), 7u);
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(battle->requests[k].atk.critRate, k == 5 ? 1.0f : 0.1f) << k;
    EXPECT_EQ(battle->requests[0].atk.attackValue, 36); // 220 / 6
    dance->back();
    EXPECT_EQ(dance->getHitCounter(), 0);

    // The point given to active above still holds for this cast.
    dance->onCast();
    battle->frames(8); // "e_blink1": gone to the point, hidden
    EXPECT_EQ(hero->getPosition(), engine::Vec2(800, 420));
    EXPECT_EQ(hero->getDisappear(), 1);
    dance->onSkillEnd(); // cut short
    EXPECT_EQ(hero->getDisappear(), 0);
    EXPECT_EQ(hero->getInvulnerable(), baseline);
    EXPECT_EQ(hero->getPosition(), home);
}

TEST_F(SkillSequenceTest, StrikesPickTheirEnemyAndMissWhenItIsGone) {
    row(90065)->aniName = "jump";
    row(90066)->aniName = "jump";
    // No enemy in reach: the aerial ace lands on its own spot and strikes above it.
    auto* ace = battle->skill<QMJumpStrikeSkill>(90065, hero);
    ace->onCast();
    battle->frames(20);
    ASSERT_EQ(battle->requests.size(), 1u);
    EXPECT_EQ(battle->requests[0].x, 200.0f);
    EXPECT_EQ(battle->requests[0].y, 400.0f + 80.0f); // sv3 / 2 above
    battle->frames(20);
    ace->onSkillEnd();

    QMBaseEnemy* weak = target(engine::Vec2(600, 400));
    QMBaseEnemy* strong = target(engine::Vec2(800, 400));
    // Lowering one enemy's health makes the choice clear: the assassin goes for the healthier one,
    // although the weaker is nearer.
    weak->getState()->setCurHp(300);
    auto* assassin = battle->skill<QMJumpStrikeSkill>(90066, hero);
    assassin->onCast();
    EXPECT_EQ(assassin->getTargetUnit(), strong);
    battle->frames(8);
    EXPECT_EQ(hero->getPosition(), engine::Vec2(800, 400));
    EXPECT_EQ(hero->getDisappear(), 1);
    strong->setDead(true);
    strong->addDisappear(); // gone before "e_atk"
    // Read after the enemy is marked dead, so a strike landing at "e_atk" would show as a loss of
    // health.
    const int hp = strong->getState()->getCurHp();
    battle->frames(10);
    EXPECT_EQ(strong->getState()->getCurHp(), hp);
    assassin->onSkillEnd(); // cut short before "e_blink2"
    EXPECT_EQ(hero->getDisappear(), 0);
    EXPECT_EQ(hero->getPosition(), VornTools::getHeroGridPos(1));
}

// A hero returns to its grid place, but an enemy has to remember the spot it left: here (900,
// 300), also when the cast is cut.
TEST_F(SkillSequenceTest, TheFearFallEnemyGoesBackWhereItStood) {
    row(91007)->aniName = "jump";
    QMBaseEnemy* enemy = target(engine::Vec2(900, 300));
    auto* fear = battle->skill<QMEnemySkill007FearFall>(91007, enemy);
    fear->onCast();
    battle->frames(8);
    EXPECT_EQ(enemy->getPosition(), engine::Vec2(640, 400));
    fear->onSkillEnd();
    EXPECT_EQ(enemy->getPosition(), engine::Vec2(900, 300));
    EXPECT_EQ(enemy->getZOrderOffset(), 0.0f);
    EXPECT_GT(fear->getCooldown(), 0.0f) << "the cut cast's cooldown restarted";
}

TEST_F(SkillSequenceTest, PowerCardThrowsThreeCardsPerAimAndAFourthWithAFreshOne) {
    row(90062)->aniName = "cards";
    target(engine::Vec2(700, 400));
    auto* cards = battle->skill<QMSkill062PowerCard>(90062, hero);
    // The aim is taken here, before the cast begins.
    cards->isHaveTarget();
    cards->onCast();
    battle->frames(19); // three events
    ASSERT_EQ(battle->requests.size(), 3u);
    EXPECT_GT(cards->getCooldown(), 0.0f) << "restarted after the third card";
    // Read before the fourth card, which takes a fresh aim; the first three are spread 3 degrees
    // to either side of this one.
    const float aim = cards->getAimAngle();
    const int ids[] = {30038, 30037, 30036};
    const float angles[] = {aim + 3, aim, aim - 3};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(battle->requests[k].id, ids[k]);
        EXPECT_NEAR(battle->requests[k].angle, angles[k], 1e-4);
        EXPECT_EQ(battle->requests[k].hitLimit, 1);
    }
    battle->frames(10);
    ASSERT_EQ(battle->requests.size(), 4u);
    EXPECT_EQ(battle->requests[3].id, 30038);
    // The fourth card starts a new set: the first card's id again, and the counter at 1 instead of
    // 4.
    EXPECT_EQ(cards->getCardCounter(), 1);
}

} // namespace
