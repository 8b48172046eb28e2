// The skills that give buffs straight to units (no bullet, no area): which unit
// carries which buff after one cast, and the ship shield and the sweep test.

#include "support/SkillBattle.h"

#include "Classes/Battle/Buff/QMBaseBuff.h"
#include "Classes/Battle/Buff/QMBuffContainer.h"
#include "Classes/Battle/Skill/Hero/QMSkill020Sweeping.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using skilltest::SkillBattle;

// One battle per test with two allied heroes and one enemy, so a cast can be checked on the
// caster, on another hero and on the other side.
class BuffSkillTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle = std::make_unique<SkillBattle>();
        // Set again for each test, because the game state is a singleton and the gear test below
        // leaves it in Pvp.
        QMGameState::getInstance()->mode = GameMode::Pve;
        owner = battle->hero(10001, engine::Vec2(200, 400), 1);
        ally = battle->hero(10002, engine::Vec2(200, 250), 2);
        mage = battle->enemy(20004, engine::Vec2(800, 400)); // attacks with magic in the sample rows
        // The casts give the mixed list one element type. A new unit may start with its
        // untouchable counter raised, so each is stepped down to zero before a skill is cast.
        for (QMUnit* u : {static_cast<QMUnit*>(owner), static_cast<QMUnit*>(ally), static_cast<QMUnit*>(mage)})
            while (u->getInvulnerable() > 0) u->reduceInvulnerable();
    }
    void TearDown() override { battle.reset(); }

    // "id:type{prop=rate}" of every buff a unit carries, in order.
    static std::string carried(QMUnit* unit) {
        // Stays empty for a unit without buffs, which the random-ally check reads through empty().
        std::string out;
        for (QMBaseBuff* buff : unit->getBuffContainer()->getBuffs()) {
            const QMBuffConfig& c = buff->getConfig();
            out += (out.empty() ? "" : " ") + std::to_string(c.id) + ":" + std::to_string(static_cast<int>(c.type));
            for (const auto& [key, rate] : c.props) {
                char text[48];
                // %g drops trailing zeros and float noise, so 60.0f prints as 60 and 0.9f as 0.9;
                // key 1 with rate 1.6 becomes "{1=1.6}".
                std::snprintf(text, sizeof text, "{%d=%g}", static_cast<int>(key), rate);
                out += text;
            }
        }
        return out;
    }
    // Wipes all three units, so a row sees the buffs of its own cast and not those of the row
    // before.
    void clear() {
        for (QMUnit* u : {static_cast<QMUnit*>(owner), static_cast<QMUnit*>(ally), static_cast<QMUnit*>(mage)})
            u->getBuffContainer()->removeAllBuff();
    }

    std::unique_ptr<SkillBattle> battle;
    QMBaseHero* owner = nullptr;
    QMBaseHero* ally = nullptr;
    QMBaseEnemy* mage = nullptr;
};

TEST_F(BuffSkillTest, EachBuffSkillLiftsTheUnitsItNames) {
    struct Row {
        int id;
        std::string owner, ally, enemy;
    };
    // Props: 1 Attack, 6 AttackSpeed, 7 MagicResist, 8 Armor. Sub values sv0 0.9, sv1 30; main sv0 1.6, sv1 60.
    const Row rows[] = {
        {90010, "90010:0{1=1.6}{6=60}", "90010:0{1=1.6}{6=60}", ""},
        {90051, "90051:0{7=0.9}", "", ""},
        {90069, "90069:0{1=0.9}", "", ""},
        {90075, "90075:0{6=0.9}", "90075:0{6=0.9}", ""},
        {90081, "90081:0{7=0.9}", "", ""},
        {90070, "90070:0{1=1.6}", "", "90070:0{1=60}"},
    };
    for (const Row& row : rows) {
        clear();
        QMBaseSkill* skill = battle->skill(row.id, owner);
        ASSERT_NE(skill, nullptr) << row.id;
        // Whatever is not a main skill is taken to be a sub skill, so a new row must be one of the
        // two. Fire is called directly, without going through active or onCast first.
        if (auto* main = dynamic_cast<QMLuaMainSkill*>(skill)) {
            main->Fire();
        } else {
            static_cast<QMLuaSubSkill*>(skill)->Fire();
        }
        EXPECT_EQ(carried(owner), row.owner) << row.id;
        EXPECT_EQ(carried(ally), row.ally) << row.id;
        EXPECT_EQ(carried(mage), row.enemy) << row.id;
        // Taken off its parent before the next row and not used after this, since removal may
        // release it.
        skill->removeFromParent();
    }
    // One random ally (the owner may be the one).
    for (int id : {90048, 90084}) {
        clear();
        static_cast<QMLuaSubSkill*>(battle->skill(id, owner))->Fire();
        // Each empty() counts as 0 or 1: one buffed hero gives 1, both buffed give 0 and none
        // gives 2.
        EXPECT_EQ(carried(owner).empty() + carried(ally).empty(), 1) << id;
    }
}

TEST_F(BuffSkillTest, GearRevolutionShieldsTheShipInPveOnly) {
    QMBaseShip* ship = battle->ship();
    auto* gear = battle->skill<QMLuaMainSkill>(90016, owner);
    gear->Fire();
    EXPECT_FLOAT_EQ(ship->getInvincibleDuration(), 1.6f); // sv0
    QMGameState::getInstance()->mode = GameMode::Pvp;
    // Brings the 1.6 of the first cast back to 0, so the second reading shows what the Pvp cast
    // alone adds.
    ship->setWudiState(0);
    gear->Fire();
    EXPECT_FLOAT_EQ(ship->getInvincibleDuration(), 0.0f);
}

TEST_F(BuffSkillTest, SweepingLooksOnlyAtTheBattlesEnemyList) {
    auto* sweep = battle->skill<QMSkill020Sweeping>(90020, owner);
    EXPECT_FALSE(sweep->isHaveTarget()) << "the enemy stands 600 away, the box is 200 wide";
    // 100 to the right of the owner and at the same height, so inside the box that the mage at x
    // 800 misses.
    QMBaseEnemy* near = battle->enemy(20001, engine::Vec2(300, 400));
    while (near->getInvulnerable() > 0) near->reduceInvulnerable();
    EXPECT_TRUE(sweep->isHaveTarget());
    QMGameState::getInstance()->enemies.clear(); // on the field but not in the list
    EXPECT_FALSE(sweep->isHaveTarget());
}

} // namespace
