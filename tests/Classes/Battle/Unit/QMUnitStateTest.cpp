// The stat block: how the three fills read their sources, the caps GetValue applies, buffs
// applied and undone, and the attack roll on a seeded generator.

#include <gtest/gtest.h>

#include <vector>

#include "Classes/Battle/State/QMGameState.h"
#include "support/ProcessState.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Data/Value/ValueTables.h"
#include "Classes/Data/QMRandom.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/base/Ref.h"
#include "struct.pb.h"

namespace {
// Owns one stat block for a test; released at the end.
class UnitStateTest : public ::testing::Test {
protected:
    // The shared state is reset before the block is created, so tables, player data and the
    // battle's random generator left by another test cannot leak in. The retain() gives the
    // fixture a reference of its own, which TearDown pairs with release().
    void SetUp() override {
        enginetest::resetProcessState();
        state = QMUnitState::create();
        state->retain();
    }
    void TearDown() override {
        state->release();
        enginetest::resetProcessState();
    }

    // A block with the given base values and full health.
    void fill(int attack, int hp, int armor, int magicResist, int moveSpeed, float interval) {
        // Crit, dodge and range values are not touched here, so a test that reuses the block for
        // several cases has to set those it depends on itself.
        state->SetBaseValue(StateType::Attack, static_cast<float>(attack));
        state->SetBaseValue(StateType::Hp, static_cast<float>(hp));
        state->SetBaseValue(StateType::Armor, static_cast<float>(armor));
        state->SetBaseValue(StateType::MagicResist, static_cast<float>(magicResist));
        state->SetBaseValue(StateType::MoveSpeed, static_cast<float>(moveSpeed));
        state->SetBaseValue(StateType::AttackInterval, interval);
        // Needed because setting the base of Hp leaves the current hit points alone.
        state->setCurHp(static_cast<float>(hp));
    }

    QMUnitState* state = nullptr;
};

// Hero and equipment parts differ within each stat, so a sum shows that both were read: 100 + 20
// for attack, 1000 + 50 for hit points. The range class is the one input that the callers vary.
QMHeroValue heroValue(int rangeClass) {
    QMHeroValue v;
    v.attack = 100;
    v.equipAttack = 20;
    v.hp = 1000;
    v.equipHp = 50;
    v.critRate = 0.1f;
    v.equipCritRate = 0.05f;
    v.critDamage = 1.5f;
    v.equipCritDamage = 0.25f;
    // 1.9 tells truncation from rounding: cut off it is 1, rounded it would be 2.
    v.atkInterval = 1.9f;
    v.magicResist = 20;
    v.equipMagicResist = 5;
    v.armor = 30;
    v.equipArmor = 4;
    v.dodge = 0.05f;
    v.equipDodge = 0.1f;
    v.rangeClass = rangeClass;
    return v;
}
} // namespace

TEST_F(UnitStateTest, HeroFillSumsHeroAndEquipmentAndTruncatesTheInterval) {
    // The range classes read these two lines during the fill, so they must be set before
    // initWithCardValue().
    QMDataManager::getInstance()->m_DebugEnemyLineOne = 520;
    QMDataManager::getInstance()->m_DebugEnemyLineTwo = 700;
    state->initWithCardValue(heroValue(1));

    EXPECT_FLOAT_EQ(state->GetValue(StateType::Attack), 120.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Hp), 1050.0f);
    EXPECT_EQ(state->getCurHp(), 1050);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::CritRate), 0.15f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::CritDamage), 1.75f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackInterval), 1.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::MagicResist), 25.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Armor), 34.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::DodgeRate), 0.15f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::MoveSpeed), 0.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackRangeMin), 0.0f);
    // The base holds the sum as well, not just the hero's own 100, so a later attack buff is
    // worked out from 120.
    EXPECT_FLOAT_EQ(state->GetBaseValue(StateType::Attack), 120.0f);

    struct Case {
        int rangeClass;
        float range;
    };
    // Classes 0 and 1 and the unknown class 9 take line one, class 2 takes line two, and class 3
    // gives 870. The block is filled again for each case, so a second fill must replace the range
    // of the one before.
    for (const Case& c : {Case{0, 520.0f}, Case{1, 520.0f}, Case{2, 700.0f}, Case{3, 870.0f}, Case{9, 520.0f}}) {
        state->initWithCardValue(heroValue(c.rangeClass));
        EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackRange), c.range) << "range class " << c.rangeClass;
    }
}

TEST_F(UnitStateTest, EnemyFillReadsItsRowAndAMissingRowLeavesTheBlockAlone) {
    valuetest::TableFiles files;
    // The table holds the single id 7, which makes id 8 further down a missing row.
    files
        .table("Enemy", R"([{"id":7,"name":"Crab","roleAniId":1,"atkPriority":1,"actionType":1,"bulletId":0,
        "atkType":1,"moveSpeed":45.8,"atkInterval":1.25,"critRate":0.2,"critValue":1.8,"magicArmor":12.9,
        "physicsArmor":33.5,"dodge":0.1,"atkRange":150,"desc":"","skillId":""}])")
        .load();

    // Hit points and attack come from this value; the other stats checked below come from the
    // table row with its id.
    EnemyValue value;
    value.enemyId = 7;
    value.enemyHp = 900;
    value.enemyAtk = 55.9f;
    ASSERT_TRUE(state->initWithEnemyValue(value));
    // Attack, move speed and both resistances are cut to whole numbers: 55.9 to 55, 45.8 to 45,
    // 12.9 to 12 and 33.5 to 33. Rates keep their fraction, and so does the interval, unlike in
    // the hero fill.
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Attack), 55.0f);
    EXPECT_EQ(state->getCurHp(), 900);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackInterval), 1.25f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::CritRate), 0.2f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::CritDamage), 1.8f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::DodgeRate), 0.1f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::MoveSpeed), 45.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::MagicResist), 12.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Armor), 33.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackRange), 150.0f);

    value.enemyId = 8;
    // A missing row is reported by the return value, and the block keeps the figures of the last
    // good fill.
    EXPECT_FALSE(state->initWithEnemyValue(value));
    EXPECT_EQ(state->getCurHp(), 900);
}

TEST_F(UnitStateTest, ShipTakesItsHitPointsFromThePlayerLevel) {
    valuetest::TableFiles files;
    files
        .table("PlayerLevelConfig", R"([{"level":1,"hp":500,"storyPowerMax":1,"pvpPowerMax":1},
        {"level":2,"hp":800,"storyPowerMax":1,"pvpPowerMax":1}])")
        .load();
    auto info = std::make_unique<VevovOveDede::HttpMessage::PBUserBaseInfo>();
    // Level 2 picks the row with 800 hit points, so a ship that always read the first row would
    // show 500. The player data has to be in place before initShip() looks it up.
    info->set_level(2);
    PlayerNetData::getInstance()->m_BaseInfo = std::move(info);

    state->initShip();
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Hp), 800.0f);
    EXPECT_EQ(state->getCurHp(), 800);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackInterval), 1.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Attack), 0.0f);
}

TEST_F(UnitStateTest, GetValueAppliesTheCaps) {
    fill(10, 100, 0, 0, 100, 1.0f);
    // All three go in above their limits of 0.5, 3.0 and 0.8. The limits apply when a value is
    // read, not when it is stored.
    state->SetBaseValue(StateType::CritRate, 0.7f);
    state->SetBaseValue(StateType::CritDamage, 3.5f);
    state->SetBaseValue(StateType::DodgeRate, 0.9f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::CritRate), 0.5f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::CritDamage), 3.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::DodgeRate), 0.8f);
    // The base values keep what was set.
    EXPECT_FLOAT_EQ(state->GetBaseValue(StateType::DodgeRate), 0.9f);

    // The interval has a lower limit instead of an upper one: 0.05 reads as 0.1.
    state->SetBaseValue(StateType::AttackInterval, 0.05f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackInterval), 0.1f);

    // A slow down to 10 of 100 still moves at 30 %; a lock stops it whatever the speed.
    state->AddBuffSkills(StateBuffType::MoveSpeed, -0.9f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::MoveSpeed), 30.0f);
    state->AddBuffSkills(StateBuffType::MoveSpeed, -1.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::MoveSpeed), 0.0f);
    // A locked attack reads as an interval of -1, below the limit of 0.1, so the lock is looked at
    // before the limit. Code that uses the interval as a time has to handle this value.
    state->AddBuffSkills(StateBuffType::AttackSpeed, -1.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackInterval), -1.0f);

    // Numbers that name no stat read as 0 instead of failing, for the current value and for the
    // base.
    EXPECT_FLOAT_EQ(state->GetValue(static_cast<StateType>(12)), 0.0f);
    EXPECT_FLOAT_EQ(state->GetBaseValue(static_cast<StateType>(0)), 0.0f);
}

TEST_F(UnitStateTest, SetBaseValueSetsBothValuesButNotTheHitPointsOrRanges) {
    fill(10, 100, 0, 0, 0, 1.0f);
    state->setCurHp(60.0f);
    // 200.9 is cut to 200 in both values, and the current hit points stay at 60 although the
    // maximum doubled.
    state->SetBaseValue(StateType::Hp, 200.9f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Hp), 200.0f);
    EXPECT_FLOAT_EQ(state->GetBaseValue(StateType::Hp), 200.0f);
    EXPECT_EQ(state->getCurHp(), 60);

    // The attack range cannot be set this way and stays at 0. Likewise SetValue() below leaves the
    // attack at its base of 10.
    state->SetBaseValue(StateType::AttackRange, 300.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackRange), 0.0f);
    state->SetValue(StateType::Attack, 99.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Attack), 10.0f);
}

TEST_F(UnitStateTest, AddCurHpStaysBetweenZeroAndTheCurrentMaximum) {
    fill(0, 100, 0, 0, 0, 1.0f);
    struct Case {
        float start, amount;
        int expected;
    };
    // The sum is cut to a whole number, not the amount: 50 + 30.7 = 80.7 gives 80, and 50 - 0.5 =
    // 49.5 gives 49, so even a loss of half a point costs a whole one. The other two cases stop at
    // the maximum of 100 and at 0.
    for (const Case& c : {Case{50, 30.7f, 80}, Case{50, 80, 100}, Case{50, -80, 0}, Case{50, -0.5f, 49}}) {
        state->setCurHp(c.start);
        state->addCurHp(c.amount);
        EXPECT_EQ(state->getCurHp(), c.expected) << c.start << " + " << c.amount;
    }
}

TEST_F(UnitStateTest, IntegerAndRateBuffsMoveFromTheBaseAndComeBack) {
    fill(100, 100, 50, 40, 100, 1.0f);
    state->SetBaseValue(StateType::CritRate, 0.2f);
    // A rate is a share of the base: 100 * 1.5 = 150, 50 * 0.5 = 25 and 40 * 1.25 = 50. The crit
    // rate is scaled in the same way, 0.2 * 1.5 = 0.3, rather than having 0.5 added to it.
    state->AddBuffSkills(StateBuffType::Attack, 0.5f);
    state->AddBuffSkills(StateBuffType::Armor, -0.5f);
    state->AddBuffSkills(StateBuffType::MagicResist, 0.25f);
    state->AddBuffSkills(StateBuffType::CritRate, 0.5f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Attack), 150.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Armor), 25.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::MagicResist), 50.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::CritRate), 0.3f);

    // A buff is ended with the same type and the same rate it was started with, sign included.
    state->RemoveBuffSkills(StateBuffType::Attack, 0.5f);
    state->RemoveBuffSkills(StateBuffType::Armor, -0.5f);
    state->RemoveBuffSkills(StateBuffType::MagicResist, 0.25f);
    state->RemoveBuffSkills(StateBuffType::CritRate, 0.5f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Attack), 100.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Armor), 50.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::MagicResist), 40.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::CritRate), 0.2f);

    // Type 2 and unknown types change nothing.
    state->AddBuffSkills(StateBuffType::None, 5.0f);
    state->AddBuffSkills(static_cast<StateBuffType>(11), 5.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Attack), 100.0f);
    EXPECT_EQ(state->getCurHp(), 100);
}

TEST_F(UnitStateTest, EveryBuffUndoesExactlyInAnyOrder) {
    // Once every buff on an attribute has ended, whatever the order, it is back at its base:
    // no truncation drift on integers, no factor left on the interval.
    struct Case {
        const char* name;
        StateBuffType buff;
        StateType stat;
        std::vector<float> rates;
        std::vector<int> removeOrder; // indexes into rates
    };
    const std::vector<Case> cases = {
        {"attack, ends in order", StateBuffType::Attack, StateType::Attack, {0.1f, -0.15f, 0.07f}, {0, 1, 2}},
        {"attack, ends reversed", StateBuffType::Attack, StateType::Attack, {0.1f, -0.15f, 0.07f}, {2, 1, 0}},
        {"armor, ends out of order", StateBuffType::Armor, StateType::Armor, {0.33f, 0.33f, -0.5f}, {1, 2, 0}},
        {"move speed", StateBuffType::MoveSpeed, StateType::MoveSpeed, {-0.3f, -0.45f}, {0, 1}},
        {"crit rate", StateBuffType::CritRate, StateType::CritRate, {0.3f, 0.1f, 0.7f}, {1, 0, 2}},
        {"dodge", StateBuffType::DodgeRate, StateType::DodgeRate, {0.2f, -0.1f}, {1, 0}},
        {"speed, ends in order", StateBuffType::AttackSpeed, StateType::AttackInterval, {0.2f, 0.5f, -0.3f}, {0, 1, 2}},
        {"speed, ends reversed", StateBuffType::AttackSpeed, StateType::AttackInterval, {0.2f, 0.5f, -0.3f}, {2, 1, 0}},
        {"speed, middle first", StateBuffType::AttackSpeed, StateType::AttackInterval, {0.2f, 0.5f, -0.3f}, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        // The uneven bases make the shares fractional, such as 105 * 0.1 = 10.5, so amounts lost
        // to truncation would show if adding and removing did not cancel out. Each case can reuse
        // the block because the one before has ended all its buffs.
        fill(105, 100, 77, 40, 73, 2.0f);
        state->SetBaseValue(StateType::CritRate, 0.15f);
        state->SetBaseValue(StateType::DodgeRate, 0.3f);
        // Read through GetValue() like the later values, so any limit applies to both sides of the
        // comparison.
        const float base = state->GetValue(c.stat);
        for (float rate : c.rates) state->AddBuffSkills(c.buff, rate);
        // Keeps a case from passing merely because its buffs had no effect.
        EXPECT_NE(state->GetValue(c.stat), base) << c.name;
        for (int index : c.removeOrder) state->RemoveBuffSkills(c.buff, c.rates[static_cast<size_t>(index)]);
        // An exact comparison, for the fractional stats too: a tolerance would hide the small
        // drift this test looks for.
        EXPECT_EQ(state->GetValue(c.stat), base) << c.name;
    }
}

TEST_F(UnitStateTest, TheLastSpeedBuffStillRunningSetsTheInterval) {
    fill(0, 100, 0, 0, 0, 3.0f);
    state->AddBuffSkills(StateBuffType::AttackSpeed, 0.5f);
    state->AddBuffSkills(StateBuffType::AttackSpeed, 1.0f);
    // Only the newest buff counts: 3.0 / (1 + 1.0) = 1.5, with nothing from the 0.5 started before
    // it. When the newest ends, the older one takes over again with 3.0 / 1.5 = 2.0.
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackInterval), 1.5f);
    state->RemoveBuffSkills(StateBuffType::AttackSpeed, 1.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackInterval), 2.0f);
    state->RemoveBuffSkills(StateBuffType::AttackSpeed, 0.5f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackInterval), 3.0f);
    // An end whose start never came changes nothing.
    state->RemoveBuffSkills(StateBuffType::AttackSpeed, 0.25f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackInterval), 3.0f);
}

TEST_F(UnitStateTest, LocksComeAndGoWithTheirBuffsAndLeaveTheValues) {
    // Rates below -1 lock too, so their end restores what their start took.
    for (float rate : {-1.0f, -1.5f}) {
        fill(0, 100, 0, 0, 100, 2.0f);
        state->AddBuffSkills(StateBuffType::MoveSpeed, rate);
        state->AddBuffSkills(StateBuffType::AttackSpeed, rate);
        // Each lock follows its own buff type, so movement and attack are checked apart.
        EXPECT_TRUE(state->isMoveLocked()) << rate;
        EXPECT_TRUE(state->isAttackLocked()) << rate;
        state->RemoveBuffSkills(StateBuffType::MoveSpeed, rate);
        state->RemoveBuffSkills(StateBuffType::AttackSpeed, rate);
        EXPECT_FALSE(state->isMoveLocked()) << rate;
        EXPECT_FALSE(state->isAttackLocked()) << rate;
        // Both stats are back at their base, with nothing left of a rate that, taken as a share,
        // would bring the speed to 0 or below.
        EXPECT_FLOAT_EQ(state->GetValue(StateType::MoveSpeed), 100.0f) << rate;
        EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackInterval), 2.0f) << rate;
    }
}

TEST_F(UnitStateTest, HealthBuffMovesBothAndItsEndNeverKillsNorRaises) {
    fill(0, 100, 0, 0, 0, 1.0f);
    state->setCurHp(30.0f);
    // The start adds the same 50 points to the maximum and to the current hit points: 100 becomes
    // 150 and 30 becomes 80.
    state->AddBuffSkills(StateBuffType::Hp, 0.5f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Hp), 150.0f);
    EXPECT_EQ(state->getCurHp(), 80);
    state->setCurHp(40.0f);
    // Taking the 50 points back from 40 would give -10, but a living unit keeps at least 1.
    state->RemoveBuffSkills(StateBuffType::Hp, 0.5f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Hp), 100.0f);
    EXPECT_EQ(state->getCurHp(), 1);

    // A unit that died under the buff stays dead when it starts or ends.
    state->AddBuffSkills(StateBuffType::Hp, 0.5f);
    // At 0 the unit is dead, and neither the minimum of 1 at the buff's end nor the 50 points of a
    // new start may bring it back.
    state->setCurHp(0.0f);
    state->RemoveBuffSkills(StateBuffType::Hp, 0.5f);
    EXPECT_EQ(state->getCurHp(), 0);
    state->AddBuffSkills(StateBuffType::Hp, 0.5f);
    EXPECT_EQ(state->getCurHp(), 0);
}

TEST_F(UnitStateTest, ResetReturnsToTheBaseValues) {
    fill(10, 100, 5, 5, 100, 2.0f);
    state->AddBuffSkills(StateBuffType::Attack, 1.0f);
    state->AddBuffSkills(StateBuffType::Hp, 1.0f);
    state->AddBuffSkills(StateBuffType::MoveSpeed, -1.0f);
    state->AddBuffSkills(StateBuffType::AttackSpeed, -1.0f);
    state->setCurHp(3.0f);
    // Ends the running buffs and both locks in one go, and refills the hit points from 3 to the
    // base maximum of 100, not to the buffed 200.
    state->reset();
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Attack), 10.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::Hp), 100.0f);
    EXPECT_EQ(state->getCurHp(), 100);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::MoveSpeed), 100.0f);
    EXPECT_FLOAT_EQ(state->GetValue(StateType::AttackInterval), 2.0f);
}

TEST(QMAtkValueTest, FreshRecordIsAPlainPhysicalHitOfOne) {
    QMAtkValue atk;
    EXPECT_EQ(atk.attackType, ATTACK_PHYSICAL);
    EXPECT_EQ(atk.attackValue, 1);
    EXPECT_FLOAT_EQ(atk.critRate, 0.0f);
    // The factor is 1 rather than 0, because a critical hit multiplies the damage by it.
    EXPECT_FLOAT_EQ(atk.critDamage, 1.0f);
    EXPECT_TRUE(atk.hitAniName.empty());
}

TEST_F(UnitStateTest, AttackRollResistsCritsAndDodges) {
    struct Case {
        const char* name;
        int type;
        int armor, magicResist;
        float dodge, critRate, critDamage;
        // A kind of -1 marks the case whose outcome depends on chance; it is counted over many
        // rolls instead of being compared once.
        int kind, damage;
    };
    const Case cases[] = {
        {"armour 100 halves", ATTACK_PHYSICAL, 100, 0, 0.0f, 0.0f, 1.0f, QMUnitState::kHitNormal, 500},
        // 1 - 0.8f is just under 0.2 in float, so the truncation gives 199.
        {"armour 400 is capped at 0.8", ATTACK_PHYSICAL, 400, 0, 0.0f, 0.0f, 1.0f, QMUnitState::kHitNormal, 199},
        {"magic ignores armour", ATTACK_MAGIC, 400, 0, 0.0f, 0.0f, 1.0f, QMUnitState::kHitNormal, 1000},
        {"magic critical", ATTACK_MAGIC, 0, 0, 0.0f, 1.0f, 2.0f, QMUnitState::kHitCritical, 2000},
        {"magic is never dodged", ATTACK_MAGIC, 0, 100, 0.8f, 0.0f, 1.0f, QMUnitState::kHitNormal, 500},
        {"dodge 0.9 counts as 0.8", ATTACK_PHYSICAL, 0, 0, 0.9f, 1.0f, 2.0f, -1, -1},
        {"type 3 crits without damage", 3, 0, 0, 0.0f, 1.0f, 2.0f, QMUnitState::kHitCritical, 0},
        {"negative armour resists nothing", ATTACK_PHYSICAL, -100, 0, 0.0f, 0.0f, 1.0f, QMUnitState::kHitNormal, 1000},
    };
    for (const Case& c : cases) {
        fill(0, 100, c.armor, c.magicResist, 0, 1.0f);
        state->SetBaseValue(StateType::DodgeRate, c.dodge);
        QMAtkValue atk;
        atk.attackType = c.type;
        atk.attackValue = 1000;
        // The attacker's rate is taken from the record as it is: 1.0 makes every hit that lands a
        // critical one, although GetValue() would limit a unit's own crit rate to 0.5.
        atk.critRate = c.critRate;
        atk.critDamage = c.critDamage;
        if (c.kind >= 0) {
            // Seeded anew for each case, so its draws do not depend on how many cases ran before
            // it.
            QMGameState::getInstance()->random.seed(42);
            const auto [kind, damage] = state->getDamgeByAtkValue(atk);
            EXPECT_EQ(kind, c.kind) << c.name;
            EXPECT_EQ(damage, c.damage) << c.name;
            continue;
        }
        // Dodge capped: over many rolls about 80 % are dodged, never more, and the rest
        // still land their critical.
        QMGameState::getInstance()->random.seed(7);
        int dodged = 0;
        constexpr int kRolls = 4000;
        for (int i = 0; i < kRolls; ++i) {
            const auto [kind, damage] = state->getDamgeByAtkValue(atk);
            if (kind == QMUnitState::kHitDodged) {
                EXPECT_EQ(damage, 0);
                ++dodged;
            } else {
                EXPECT_EQ(kind, QMUnitState::kHitCritical);
                EXPECT_EQ(damage, 2000);
            }
        }
        // With 4000 rolls at 0.8 the standard deviation of the share is about 0.006, so 0.03
        // leaves room for nearly five of them and still rules out an uncapped 0.9.
        EXPECT_NEAR(dodged / double(kRolls), 0.8, 0.03) << c.name;
        EXPECT_FLOAT_EQ(state->GetValue(StateType::DodgeRate), 0.8f);
    }
}

TEST_F(UnitStateTest, AttackRollDrawsTwiceEvenWhenItCannotBeDodged) {
    fill(0, 100, 0, 0, 0, 1.0f);
    QMAtkValue atk;
    // Magic is the type that cannot be dodged, so the draw for the dodge could seem needless here.
    atk.attackType = ATTACK_MAGIC;
    // Has to be a reference: the roll draws from the shared generator, and a copy would not move
    // along with it.
    QMBattleRandom& random = QMGameState::getInstance()->random;
    random.seed(11);
    // Taken before the roll, to compare with the game's own generator at the end.
    const uint64_t game = QMRandom::state();
    state->getDamgeByAtkValue(atk);
    const uint64_t afterRoll = random.state();
    // Replays the same seed with two draws by hand; equal states show that the roll used two as
    // well. Leaving out the dodge draw for magic would shift the results of the rolls that follow
    // in a seeded battle.
    random.seed(11);
    random.next();
    random.next();
    EXPECT_EQ(random.state(), afterRoll);
    // The battle's draws leave the game's own generator where it was.
    EXPECT_EQ(QMRandom::state(), game);
}
