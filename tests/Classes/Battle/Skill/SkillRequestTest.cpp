// What every skill class asks of the battle scene from one fixed cast: which
// bullets and areas, where, how big, with which attack value and buffs.
//
// The field: a hero (Attack 100, crit 0.1 / 1.5) at (200, 400) in slot 1, two
// enemies in the middle of the enemy area. Level-1 values of the sample rows:
// main skills sv0..sv6 = 1.6, 60, 320, 220, 3, 0.5, 0.2 (D = 220); sub skills
// 0.9, 30, 200, 160, 2.5, 0.4, 0.15 (D = 120). Places are written as tokens: P
// the cast's point (800, 420), S the AI's small-skill point, M its main-skill
// point, F the fire position, O the owner; angles as aP (the cast's angle), aS
// (fire position to S) with an offset, or degrees.

#include "support/SkillBattle.h"

#include "Classes/Battle/AI/QMHeroAI.h"
#include "Classes/Battle/Buff/QMBaseBuff.h"
#include "Classes/Battle/Buff/QMBuffContainer.h"
#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using skilltest::Request;
using skilltest::SkillBattle;

// Casts skills one at a time from a fixed field and compares what they ask of the battle with
// expected text. SetUp places the hero and two enemies and stores the AI's points; fireOnce
// creates and fires a skill, whose requests gather in the shared battle. cast turns them into
// strings through signature, which uses place, angle and buffs, then empties the list for the next
// row. Known points and angles become tokens, so the tables do not depend on the exact coordinates
// of the AI's choice. A last test compares prepared buffs across levels.
const engine::Vec2 kCastPoint(800, 420);

class SkillRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle = std::make_unique<SkillBattle>();
        QMGameState::getInstance()->mode = GameMode::Pve;
        hero = battle->hero(10001, engine::Vec2(200, 400));
        ASSERT_NE(hero, nullptr);
        QMUnitState* stats = hero->getState();
        // With a range of 0 to 900, both enemies are in reach: they stand about 500 and 560 units
        // from the hero.
        stats->SetBaseValue(StateType::AttackRangeMin, 0);
        stats->SetBaseValue(StateType::AttackRange, 900);
        for (engine::Vec2 at : {engine::Vec2(700, 400), engine::Vec2(760, 420)}) {
            QMBaseEnemy* enemy = battle->enemy(20001, at);
            ASSERT_NE(enemy, nullptr);
            while (enemy->getInvulnerable() > 0) enemy->reduceInvulnerable(); // born
        }
        // These points are taken after the range is set and the enemies stand, then kept, because
        // place and angle compare later requests with them.
        small = QMSkillUnits::smallSkillPoint(hero);
        main = QMSkillUnits::mainSkillPoint(hero);
        fire = hero->getFirePos();
        // At the origin, the S token and the aS angles would no longer describe a chosen point, so
        // the test stops here.
        ASSERT_FALSE(small.x == 0 && small.y == 0);
    }
    void TearDown() override { battle.reset(); }

    std::string place(float x, float y) const {
        const engine::Vec2 at(x, y);
        const std::pair<const char*, engine::Vec2> known[] = {
            {"P", kCastPoint}, {"S", small}, {"M", main}, {"F", fire}, {"O", hero->getPosition()}};
        // The first match wins, so where two known points coincide the earlier name in the list is
        // printed. A place within 0.01 of none is written as numbers, such as (640,200).
        for (const auto& [name, p] : known)
            if (std::fabs(p.x - at.x) < 0.01f && std::fabs(p.y - at.y) < 0.01f) return name;
        char text[64];
        std::snprintf(text, sizeof text, "(%g,%g)", x, y);
        return text;
    }

    // The two reference angles start from different places: aP from the hero's position, aS from
    // the fire position. aP is tried first, then the offsets from aS that the fans of bullets use;
    // anything else becomes plain degrees, such as a0.
    std::string angle(float degrees) const {
        const float cast = QMSkillEffects::angleTo(hero->getPosition(), kCastPoint);
        const float toSmall = QMSkillEffects::angleTo(fire, small);
        char text[64];
        if (std::fabs(degrees - cast) < 0.01f) return "aP";
        for (float k : {-3.0f, -1.5f, 0.0f, 1.5f, 3.0f}) {
            if (std::fabs(degrees - toSmall - k) < 0.01f) {
                // The + flag prints the sign, giving aS-3 or aS+1.5. For a zero offset the format
                // has no placeholder and the extra argument is ignored.
                std::snprintf(text, sizeof text, k == 0 ? "aS" : "aS%+g", k);
                return text;
            }
        }
        std::snprintf(text, sizeof text, "a%g", degrees);
        return text;
    }

    // Writes a buff as type:duration:value, then ticks and properties if it has them. A burn or
    // poison of 160 ticks with attack 20000 lasting 2.5 reads 7:2.5:0:n160x20000 for type 7; a
    // slow with one property reads 2:160:0{10=200}.
    static std::string buffs(const std::vector<QMBuffConfig>& list) {
        std::string out;
        for (const QMBuffConfig& b : list) {
            char text[128];
            std::snprintf(text, sizeof text, "%s%d:%g:%g", out.empty() ? "" : " ", static_cast<int>(b.type), b.duration,
                          b.value);
            out += text;
            if (b.tickCount != 0)
                out += ":n" + std::to_string(b.tickCount) + "x" + std::to_string(b.atkValue.attackValue);
            for (const auto& [key, rate] : b.props) {
                std::snprintf(text, sizeof text, "{%d=%g}", static_cast<int>(key), rate);
                out += text;
            }
        }
        return out;
    }

    // Details are printed only where they matter for the request's type, or where they differ from
    // the usual: target type 4 and scale 1 leave no trace, so a change to either shows up as extra
    // text and fails the row. An event other than EVENT_CREATE_AOE is read as a bullet.
    std::string signature(const Request& r) const {
        char text[256];
        if (r.event == EVENT_CREATE_AOE) {
            std::snprintf(text, sizeof text, "aoe %d t%d @%s %gx%g", r.id, r.type, place(r.x, r.y).c_str(), r.width,
                          r.height);
            // The text is copied out here because the buffer is written again for the duration and
            // interval.
            std::string out = text;
            if (r.type == 2) {
                std::snprintf(text, sizeof text, " %g/%g", r.duration, r.interval);
                out += text;
            }
            if (r.targetType != 4) out += " tgt" + std::to_string(r.targetType);
            out += " atk" + std::to_string(r.atk.attackValue);
            if (!r.buffs.empty()) out += " [" + buffs(r.buffs) + "]";
            return out;
        }
        std::snprintf(text, sizeof text, "bullet %d t%d @%s", r.id, r.type, place(r.x, r.y).c_str());
        std::string out = text;
        // Type 1 follows a unit, so the text records whether there was one; type 2 flies at an
        // angle with a hit limit, and type 3 goes to a point.
        if (r.type == 1) out += r.target != nullptr ? " lock" : " lock-none";
        if (r.type == 2) out += " " + angle(r.angle) + " lim" + std::to_string(r.hitLimit);
        if (r.type == 3) out += " to" + place(r.targetPos.x, r.targetPos.y);
        out += " atk" + std::to_string(r.atk.attackValue);
        if (r.scale != 1.0f) {
            std::snprintf(text, sizeof text, " x%g", r.scale);
            out += text;
        }
        if (!r.buffs.empty()) out += " [" + buffs(r.buffs) + "]";
        // The callbacks sit on the bullet object, which a request may lack, so it is tested first.
        if (r.bullet && r.bullet->onHit) out += " onHit";
        if (r.bullet && r.bullet->onDead) out += " onDead";
        return out;
    }

    // One fixed cast of a new skill of `id` at `level`: it stays on the hero.
    QMBaseSkill* fireOnce(int id, int level = 1) {
        QMBaseSkill* skill = battle->skill(id, hero, level);
        EXPECT_NE(skill, nullptr) << id;
        // EXPECT_NE records the failure but does not return, and the ASSERT macros cannot be used
        // in a function that returns a value.
        if (skill == nullptr) return nullptr;
        // A main skill is given its point before Fire, while a sub skill looks for its target
        // through isHaveTarget, whose result is dropped. A skill of neither class is created but
        // not fired.
        if (auto* m = dynamic_cast<QMLuaMainSkill*>(skill)) {
            m->active(kCastPoint);
            m->Fire();
        } else if (auto* s = dynamic_cast<QMLuaSubSkill*>(skill)) {
            s->isHaveTarget();
            s->Fire();
        }
        return skill;
    }

    std::vector<std::string> cast(int id) {
        if (fireOnce(id) == nullptr) return {};
        std::vector<std::string> out;
        for (const Request& r : battle->requests) out.push_back(signature(r));
        // Emptied so that the next cast in the same test reports only its own requests.
        battle->requests.clear();
        return out;
    }

    std::unique_ptr<SkillBattle> battle;
    QMBaseHero* hero = nullptr;
    engine::Vec2 small, main, fire;
};

struct Row {
    int id;
    // Order counts, since the vectors are compared element by element: a skill asking for three
    // areas must ask in this sequence.
    std::vector<std::string> expected;
};

// Buff types: 0 prop, 2 slow, 3 knock-back, 4 freeze, 6 burn, 7 poison, 8 vine, 9 stun;
// props: 1 Attack, 6 AttackSpeed, 7 MagicResist, 8 Armor.
TEST_F(SkillRequestTest, MainSkillsAskForTheirAreasAndBullets) {
    // D is 100 x 1.6 + 60 = 220. Some lasting areas share it among their strikes: 2/0.4 is 5
    // strikes of 44, and 2/0.285714 is 7 strikes of 31, the fraction cut off. Others, such as
    // 90007, keep the full 220 for each.
    const Row rows[] = {
        {90007, {"aoe 40002 t2 @P 320x220 2/0.4 atk220"}},
        {90013, {"aoe 40043 t1 @P 320x220 atk220"}},
        {90019, {"aoe 40006 t1 @O 1500x320 atk220 [9:220:100]"}},
        {90028, {"aoe 40009 t1 @P 0.5x0.2 atk220 [7:3:0:n220x32000]"}},
        {90031, {"aoe 40011 t1 @P 320x220 atk220"}},
        {90034, {"aoe 40012 t2 @P 320x220 2/0.4 atk44"}},
        {90037, {"aoe 40040 t1 @P 320x220 atk220 [4:3:0]"}},
        {90043, {"aoe 40017 t2 @P 320x220 2/0.2 atk22"}},
        {90046, {"bullet 30034 t2 @F aP lim-1 atk220 [9:320:0]"}},
        {90052, {"bullet 30028 t3 @F toP atk1 onDead"}},
        {90055, {"aoe 40019 t2 @P 320x220 2/0.4 atk44"}},
        {90058, {"aoe 40021 t1 @(640,200) 1280x720 atk0 [0:60:0{1=-1.6}]"}},
        {90061,
         {"aoe 40023 t1 @(560,500) 320x220 atk220", "aoe 40023 t1 @(960,500) 320x220 atk220",
          "aoe 40023 t1 @(760,250) 320x220 atk220"}},
        {90067, {"aoe 40041 t2 @P 320x220 2/0.285714 atk31"}},
        {90073, {"aoe 40025 t1 @P 320x220 atk220"}},
        {90076, {"bullet 30047 t2 @F aP lim-1 atk220"}},
        {90079, {"bullet 30050 t2 @(360,400) a0 lim-1 atk220 [3:0:320{10=-1}]"}},
        {90082, {"aoe 40028 t2 @F 320x220 2/0.5 atk55"}},
        {90085, {"aoe 40030 t2 @P 320x220 5/0.5 atk22"}},
        {90088, {"bullet 30069 t3 @F toP atk1 onDead"}},
    };
    for (const Row& row : rows) EXPECT_EQ(cast(row.id), row.expected) << row.id;
}

TEST_F(SkillRequestTest, SubSkillsAskForTheirAreasAndBullets) {
    // The sample values are the same for each skill whatever it uses them for, so sizes like
    // 2.5x0.4 are no slip: they show that 90008 reads sv4 and sv5 as width and height. In 90029,
    // n30x90 matches sv1 ticks of Attack 100 x sv0 0.9.
    const Row rows[] = {
        {90005, {"bullet 30009 t1 @F lock atk120 [2:160:0{10=200}]"}},
        {90008, {"aoe 40001 t1 @S 2.5x0.4 atk120 [2:160:0{10=200}]"}},
        {90012, {"aoe 40003 t1 @S 200x160 atk120"}},
        {90014, {"aoe 40042 t1 @S 200x160 atk120"}},
        {90018, {"aoe 40005 t1 @S 200x160 atk0 [0:30:0{7=-0.9}{8=-0.9}]"}},
        {90023, {"bullet 30066 t2 @F aS lim-1 atk120"}},
        {90026, {"aoe 40008 t1 @S 200x160 atk120"}},
        {90029, {"aoe 40010 t2 @S 0.4x0.15 2.5/0.1 atk0 [2:160:0{10=200} 7:160:0:n30x90]"}},
        {90030, {"aoe 40000 t2 @S 160x2.5 200/0.1 atk0 [8:200:0:n30x90]"}},
        {90032, {"bullet 30018 t2 @S aS lim-1 atk120"}},
        {90035, {"aoe 40013 t1 @S 200x160 atk120"}},
        {90038, {"bullet 30032 t2 @F aS lim-1 atk120 [2:0.4:0{10=2.5}]"}},
        {90039, {"aoe 40014 t2 @S 200x160 2.5/0.1 atk0 [0:30:0{7=-0.9}]"}},
        {90041, {"aoe 40016 t2 @S 200x160 5/0.5 atk12"}},
        {90050, {"bullet 30025 t3 @F toS atk1 onDead"}},
        {90056, {"aoe 40020 t1 @S 200x160 atk120"}},
        {90059,
         {"bullet 30043 t2 @F aS-3 lim1 atk120 [2:0.4:0{10=2.5}] onHit",
          "bullet 30043 t2 @F aS lim1 atk120 [2:0.4:0{10=2.5}] onHit",
          "bullet 30043 t2 @F aS+3 lim1 atk120 [2:0.4:0{10=2.5}] onHit"}},
        {90063, {"aoe 40024 t1 @S 200x160 atk120 [0:0.4:0{7=2.5}]"}},
        {90071, {"bullet 30042 t2 @F aS lim-1 atk120"}},
        {90074, {"bullet 30045 t1 @F lock atk120 onHit"}},
        {90077,
         {"bullet 30048 t2 @F aS-1.5 lim1 atk120 [7:2.5:0:n160x20000]",
          "bullet 30048 t2 @F aS+1.5 lim1 atk120 [7:2.5:0:n160x20000]"}},
        {90080, {"aoe 40027 t1 @S 200x160 atk120 [9:2.5:100]"}},
        {90083, {"aoe 40029 t1 @S 200x160 atk120"}},
        {90087, {"aoe 40031 t1 @S 200x160 atk120 [2:0.4:0{10=2.5}]"}},
        {90089, {"aoe 40033 t1 @S 200x160 atk120"}},
    };
    for (const Row& row : rows) EXPECT_EQ(cast(row.id), row.expected) << row.id;
}

// Prepared buffs are built once, at init, from the level-1 values: raised to level 5 the
// skill strikes harder, but its buffs are those of level 1. Every value gets a step here, so
// each one a buff reads would move with the level.
TEST_F(SkillRequestTest, PreparedBuffsKeepTheLevelOneValues) {
    struct Row {
        int id;
        // False for skills whose request carries no attack, and for those that ask for nothing and
        // leave strike at 0.
        bool damage; // its strike follows the level
    };
    const Row rows[] = {{90008, true}, {90018, false}, {90019, true},  {90020, true},
                        {90029, false}, {90030, false}, {90033, false}, {90051, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // The rows are changed before the skill exists, as its buffs are built at init. The added
        // 1 keeps the step above zero even for a base of 0. For a main skill, sv0 goes from 1.6 to
        // 7.2 and sv1 from 60 to 124 at level 5, so D rises from 220 to 844.
        for (SkillAttribute& value : QMDataManager::getInstance()->m_SkillInfo->getInfoById(row.id)->attributes)
            value.stepVal = value.baseVal * 0.25f + 1.0f;
        std::string given[2];
        int strike[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            QMBaseSkill* skill = fireOnce(row.id, k == 0 ? 1 : 5);
            ASSERT_NE(skill, nullptr);
            if (!battle->requests.empty()) {
                given[k] = buffs(battle->requests[0].buffs);
                strike[k] = battle->requests[0].atk.attackValue;
            } else {
                // The support skills give theirs to the hero at once.
                std::vector<QMBuffConfig> held;
                for (QMBaseBuff* buff : hero->getBuffContainer()->getBuffs())
                    if (buff->getId() == row.id) held.push_back(buff->getConfig());
                given[k] = buffs(held);
                // Without this the level-1 buff would still be on the hero when the level-5 pass
                // reads the list.
                hero->getBuffContainer()->removeBuff(hero, row.id);
            }
            battle->requests.clear();
            skill->removeFromParent();
        }
        // Two empty texts would also compare equal, so the buffs must first be shown to exist.
        EXPECT_FALSE(given[0].empty());
        EXPECT_EQ(given[1], given[0]);
        if (row.damage) {
            EXPECT_GT(strike[1], strike[0]);
        }
    }
}

} // namespace
