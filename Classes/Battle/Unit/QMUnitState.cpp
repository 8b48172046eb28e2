/*
 * Keeps a unit's stats as pairs of base and current values and resolves hits against them. One of
 * the init methods fills both halves from a hero, an enemy or the player's level; buffs then add
 * or remove rates, and recompute derives the current value from the base and the rates still
 * running. GetValue applies the limits on reading, so stored values may lie outside them.
 * getDamgeByAtkValue only reads the stats and returns an outcome; the caller takes the hit points
 * through addCurHp.
 */
#include "Classes/Battle/Unit/QMUnitState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/base/Log.h"
#include "struct.pb.h"

namespace {
constexpr float kMaxCritRate = 0.5f;
constexpr float kMaxCritDamage = 3.0f;
constexpr float kMinAttackInterval = 0.1f;
constexpr float kMaxDodgeRate = 0.8f;
// A share of the base speed, unlike the other limits, which are absolute values.
constexpr double kMinMoveSpeedShare = 0.3;
constexpr float kMaxResist = 0.8f;

int truncated(double v) { return VornTools::truncateToInt(v); }

// Draws from the game state's generator, so the number and order of draws in a hit affect the
// draws that follow.
float drawUnit() { return static_cast<float>(QMGameState::getInstance()->random.nextUnit()); }
} // namespace

bool QMUnitState::init() {
    if (!Node::init()) return false;
    clearValues();
    return true;
}

void QMUnitState::clearValues() {
    m_attack = m_baseAttack = m_hp = m_baseHp = 0;
    m_critRate = m_baseCritRate = m_critDamage = m_baseCritDamage = 0.0f;
    m_attackInterval = m_baseAttackInterval = 0.0f;
    m_magicResist = m_baseMagicResist = m_armor = m_baseArmor = 0;
    m_dodgeRate = m_baseDodgeRate = 0.0f;
    m_moveSpeed = m_baseMoveSpeed = 0;
    m_attackRangeMin = m_attackRange = 0;
    m_curHp = 0;
    // Rates left from an earlier use would otherwise count again at the next recompute.
    clearBuffs();
}

void QMUnitState::initWithCardValue(const QMHeroValue& value) {
    clearValues();
    // Equipment is part of the base, so a buff's rate works on the sum: 80 attack and 20 from
    // equipment under a rate of 0.5 give 150.
    m_attack = m_baseAttack = value.attack + value.equipAttack;
    m_hp = m_baseHp = value.hp + value.equipHp;
    m_critRate = m_baseCritRate = value.critRate + value.equipCritRate;
    m_critDamage = m_baseCritDamage = value.critDamage + value.equipCritDamage;
    // The fraction is dropped, so 1.8 is stored as 1; initWithEnemyValue keeps it. Move speed is
    // not set here and stays 0.
    m_attackInterval = m_baseAttackInterval = static_cast<float>(truncated(value.atkInterval));
    m_magicResist = m_baseMagicResist = value.magicResist + value.equipMagicResist;
    m_armor = m_baseArmor = value.armor + value.equipArmor;
    m_dodgeRate = m_baseDodgeRate = value.dodge + value.equipDodge;

    const QMDataManager* data = QMDataManager::getInstance();
    switch (value.rangeClass) {
        case 2: m_attackRange = data->m_DebugEnemyLineTwo; break;
        case 3: m_attackRange = static_cast<int>(Constant::ENEMY_AREA_WIDTH) - 50; break;
        default: m_attackRange = data->m_DebugEnemyLineOne; break;
    }
    // Follows the maximum, so the unit starts at full hit points.
    m_curHp = m_hp;
}

bool QMUnitState::initWithEnemyValue(const EnemyValue& value) {
    const Enemy_Info* row = QMDataManager::getInstance()->m_EnemyInfo->getInfoById(value.enemyId);
    // Checked before clearValues, so a failed call leaves the block as it was.
    if (row == nullptr) {
        engine::logError("QMUnitState: no enemy row for enemy id %d", value.enemyId);
        return false;
    }
    clearValues();
    // Attack and hit points come from the given value; the other stats come from the enemy's row.
    m_attack = m_baseAttack = truncated(value.enemyAtk);
    m_hp = m_baseHp = value.enemyHp;
    m_attackInterval = m_baseAttackInterval = row->atkInterval;
    m_critRate = m_baseCritRate = row->critRate;
    m_critDamage = m_baseCritDamage = row->critValue;
    m_dodgeRate = m_baseDodgeRate = row->dodge;
    m_moveSpeed = m_baseMoveSpeed = truncated(row->moveSpeed);
    m_magicResist = m_baseMagicResist = truncated(row->magicArmor);
    m_armor = m_baseArmor = truncated(row->physicsArmor);
    m_attackRange = row->atkRange;
    m_curHp = m_hp;
    return true;
}

void QMUnitState::initShip() {
    clearValues();
    const PlayerNetData* player = PlayerNetData::getInstance();
    // Missing player data counts as level 0, which goes through the same row lookup and error as
    // any other level.
    const int level = player->m_BaseInfo ? player->m_BaseInfo->level() : 0;
    const PlayerLevel_Info* row = QMDataManager::getInstance()->m_PlayerLevelConfig->getInfo(level);
    if (row == nullptr)
        engine::logError("QMUnitState: no player-level row for level %d; the ship has no hit points", level);
    m_hp = m_baseHp = row ? row->hp : 0;
    m_curHp = m_hp;
    m_attackInterval = m_baseAttackInterval = 1.0f;
}

// Gives the value to play with, limits and locks included; GetBaseValue gives the plain base. An
// attack lock answers -1, which callers must test before using it as a time.
float QMUnitState::GetValue(StateType type) const {
    switch (type) {
        case StateType::Attack: return static_cast<float>(m_attack);
        case StateType::Hp: return static_cast<float>(m_hp);
        case StateType::MagicResist: return static_cast<float>(m_magicResist);
        case StateType::Armor: return static_cast<float>(m_armor);
        case StateType::AttackRangeMin: return static_cast<float>(m_attackRangeMin);
        case StateType::AttackRange: return static_cast<float>(m_attackRange);
        case StateType::CritRate: return std::min(m_critRate, kMaxCritRate);
        case StateType::CritDamage: return std::min(m_critDamage, kMaxCritDamage);
        case StateType::AttackInterval: return m_attackLocked ? -1.0f : attackIntervalWithoutLock();
        case StateType::DodgeRate: return std::min(m_dodgeRate, kMaxDodgeRate);
        case StateType::MoveSpeed:
            if (m_moveLocked) return 0.0f;
            // With base 100, slows that leave 10 still read as 30. The lock above comes first, so
            // only it brings the speed to 0.
            return static_cast<float>(std::max(static_cast<double>(m_moveSpeed), m_baseMoveSpeed * kMinMoveSpeedShare));
    }
    return 0.0f;
}

float QMUnitState::attackIntervalWithoutLock() const { return std::max(m_attackInterval, kMinAttackInterval); }

// Finds the field behind a stat, so that reading and writing share one table. Null means that the
// stat is not held as an int; floatSlot is its partner, and the two attack ranges are in neither.
int* QMUnitState::intSlot(StateType type, bool base) {
    switch (type) {
        case StateType::Attack: return base ? &m_baseAttack : &m_attack;
        case StateType::Hp: return base ? &m_baseHp : &m_hp;
        case StateType::MagicResist: return base ? &m_baseMagicResist : &m_magicResist;
        case StateType::Armor: return base ? &m_baseArmor : &m_armor;
        case StateType::MoveSpeed: return base ? &m_baseMoveSpeed : &m_moveSpeed;
        default: return nullptr;
    }
}

float* QMUnitState::floatSlot(StateType type, bool base) {
    switch (type) {
        case StateType::CritRate: return base ? &m_baseCritRate : &m_critRate;
        case StateType::CritDamage: return base ? &m_baseCritDamage : &m_critDamage;
        case StateType::AttackInterval: return base ? &m_baseAttackInterval : &m_attackInterval;
        case StateType::DodgeRate: return base ? &m_baseDodgeRate : &m_dodgeRate;
        default: return nullptr;
    }
}

float QMUnitState::GetBaseValue(StateType type) const {
    // The ranges have one value and no base of their own, so they are answered before the slots
    // are asked.
    if (type == StateType::AttackRangeMin) return static_cast<float>(m_attackRangeMin);
    if (type == StateType::AttackRange) return static_cast<float>(m_attackRange);
    // The slot methods are not const, but their pointers are only read here.
    auto* self = const_cast<QMUnitState*>(this);
    if (const int* i = self->intSlot(type, true)) return static_cast<float>(*i);
    if (const float* f = self->floatSlot(type, true)) return *f;
    return 0.0f;
}

// Writes base and current together, so the stat shows the plain base until its next recompute
// brings running rates back in. Changing Hp leaves the current hit points alone, and the attack
// ranges are ignored.
void QMUnitState::SetBaseValue(StateType type, float value) {
    if (int* base = intSlot(type, true)) {
        *base = *intSlot(type, false) = truncated(value);
    } else if (float* fbase = floatSlot(type, true)) {
        *fbase = *floatSlot(type, false) = value;
    }
}

void QMUnitState::SetValue(StateType, float) {}

// Applies no limits, unlike addCurHp.
void QMUnitState::setCurHp(float hp) { m_curHp = truncated(hp); }

void QMUnitState::addCurHp(float amount) {
    // Added as double, since a float holds whole numbers exactly only up to 16,777,216.
    const int hp = truncated(static_cast<double>(m_curHp) + amount);
    // Keeps the result within 0 and the current maximum: 30 less 45 gives 0, and 95 plus 20 of 100
    // gives 100.
    m_curHp = std::min(std::max(hp, 0), m_hp);
}

void QMUnitState::AddBuffSkills(StateBuffType type, float rate) { applyBuff(type, rate, false); }

void QMUnitState::RemoveBuffSkills(StateBuffType type, float rate) { applyBuff(type, rate, true); }

// Forgets rates and locks without recomputing; both callers set the current values themselves.
void QMUnitState::clearBuffs() {
    for (auto& rates : m_activeRates) rates.clear();
    m_hpDeltas.clear();
    m_moveLocks = m_attackLocks = 0;
    m_moveLocked = m_attackLocked = false;
}

// Starts from the base each time, so nothing drifts as buffs come and go. Rates add up and do not
// compound: base 100 with 0.5 and 0.25 gives 175, not 187.
void QMUnitState::recompute(StateBuffType type) {
    const std::vector<float>& rates = m_activeRates[static_cast<size_t>(type)];
    const auto integer = [&rates](int base) {
        float value = static_cast<float>(base);
        for (float rate : rates) value += static_cast<float>(base) * rate;
        return truncated(value);
    };
    const auto real = [&rates](float base) {
        float value = base;
        for (float rate : rates) value += rate * base;
        return value;
    };
    switch (type) {
        case StateBuffType::Attack: m_attack = integer(m_baseAttack); break;
        case StateBuffType::MagicResist: m_magicResist = integer(m_baseMagicResist); break;
        case StateBuffType::Armor: m_armor = integer(m_baseArmor); break;
        case StateBuffType::MoveSpeed: m_moveSpeed = integer(m_baseMoveSpeed); break;
        case StateBuffType::Hp: m_hp = integer(m_baseHp); break;
        case StateBuffType::CritRate: m_critRate = real(m_baseCritRate); break;
        case StateBuffType::CritDamage: m_critDamage = real(m_baseCritDamage); break;
        case StateBuffType::DodgeRate: m_dodgeRate = real(m_baseDodgeRate); break;
        case StateBuffType::AttackSpeed:
            // Only the latest rate counts: base 1.2 with rates 0.2 and then 0.5 gives 0.8, and
            // when the 0.5 ends the 0.2 takes over. Rates of -1 or below became locks in
            // applyBuff, so the divisor stays above 0.
            m_attackInterval = rates.empty() ? m_baseAttackInterval : m_baseAttackInterval / (1.0f + rates.back());
            break;
        default: break;
    }
}

void QMUnitState::applyBuff(StateBuffType type, float rate, bool remove) {
    const int key = static_cast<int>(type);
    // The number indexes m_activeRates, so one outside 1 to 10 is turned away before any access.
    if (key < 1 || key > 10 || type == StateBuffType::None) return;
    // A rate of -1 or below stops the unit outright; the same test both ways, so the end of
    // any such buff gives back exactly what its start took.
    if (rate <= -1.0f && (type == StateBuffType::MoveSpeed || type == StateBuffType::AttackSpeed)) {
        // Locks are counted, so when two stops overlap the end of the first leaves the unit held.
        // They never enter the rates, so no recompute is needed.
        int& locks = type == StateBuffType::MoveSpeed ? m_moveLocks : m_attackLocks;
        if (remove && locks > 0) --locks;
        if (!remove) ++locks;
        (type == StateBuffType::MoveSpeed ? m_moveLocked : m_attackLocked) = locks > 0;
        return;
    }
    std::vector<float>& rates = m_activeRates[static_cast<size_t>(key)];
    if (!remove) {
        rates.push_back(rate);
        if (type == StateBuffType::Hp) {
            // A dead unit stays dead: a health buff that starts on it does not raise it.
            const int before = m_curHp;
            if (m_curHp > 0) m_curHp = truncated(static_cast<float>(m_curHp) + static_cast<float>(m_baseHp) * rate);
            // Stores what was really added, after truncation: base 105, rate 0.5 and 80 current
            // hit points give 132, so 52 is kept. Entries stand at the same index as their rate,
            // and a dead unit stores 0 to keep the two lists in step.
            m_hpDeltas.push_back(m_curHp - before);
        }
    } else {
        // The end of a buff takes out the one it started (the same rate); an end without a
        // start changes nothing.
        auto it = std::find(rates.begin(), rates.end(), rate);
        if (it == rates.end()) return;
        const auto index = it - rates.begin();
        rates.erase(it);
        if (type == StateBuffType::Hp) {
            const int delta = m_hpDeltas[static_cast<size_t>(index)];
            m_hpDeltas.erase(m_hpDeltas.begin() + index);
            // Removing a health buff never kills, and never raises the dead.
            if (m_curHp > 0) m_curHp = std::max(m_curHp - delta, 1);
        }
    }
    // Runs after the list has changed, for a start as for an end.
    recompute(type);
}

// Back to the bases with full hit points. The end of a buff started before the reset then finds no
// rate and changes nothing.
void QMUnitState::reset() {
    m_attack = m_baseAttack;
    m_hp = m_baseHp;
    m_critRate = m_baseCritRate;
    m_critDamage = m_baseCritDamage;
    m_attackInterval = m_baseAttackInterval;
    m_magicResist = m_baseMagicResist;
    m_armor = m_baseArmor;
    m_dodgeRate = m_baseDodgeRate;
    m_moveSpeed = m_baseMoveSpeed;
    m_curHp = m_baseHp;
    clearBuffs();
}

// Resolves one hit in a fixed order: dodge, critical, resistance. With attack 200, a resist of
// 0.25 and a critical damage of 1.5 the result is 200 * 0.75 * 1.5 = 225.
QMUnitState::AttackOutcome QMUnitState::getDamgeByAtkValue(const QMAtkValue& atk) const {
    // Drawn before the attack type is looked at, so a magic hit uses up this draw as well, though
    // only a physical one can be dodged.
    const float dodgeDraw = drawUnit();
    const double dodge = std::min(static_cast<double>(m_dodgeRate), static_cast<double>(kMaxDodgeRate));
    if (dodgeDraw <= dodge && atk.attackType == ATTACK_PHYSICAL) return {kHitDodged, 0};

    const int kind = drawUnit() <= atk.critRate ? kHitCritical : kHitNormal;
    // Other attack types do no damage but still report normal or critical.
    if (atk.attackType != ATTACK_PHYSICAL && atk.attackType != ATTACK_MAGIC) return {kind, 0};

    // Below zero the resist formula turns over (and divides by zero at -100), so a
    // debuff that drives a resistance negative leaves the defender with no resistance.
    const int resistValue = std::max(atk.attackType == ATTACK_PHYSICAL ? m_armor : m_magicResist, 0);
    // The cap lets at least a fifth of the attack through, however high the resistance.
    const float resist = std::min(QMUpgradeFunc::calDamageResist(resistValue), kMaxResist);
    const float multiplier = kind == kHitCritical ? atk.critDamage : 1.0f;
    return {kind, truncated(static_cast<float>(atk.attackValue) * (1.0f - resist) * multiplier)};
}
