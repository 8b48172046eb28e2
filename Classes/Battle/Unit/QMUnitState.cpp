#include "Classes/Battle/Unit/QMUnitState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Data/QMRandom.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/base/Log.h"
#include "struct.pb.h"

namespace {
constexpr float kMaxCritRate = 0.5f;
constexpr float kMaxCritDamage = 3.0f;
constexpr float kMinAttackInterval = 0.1f;
constexpr float kMaxDodgeRate = 0.8f;
constexpr double kMinMoveSpeedShare = 0.3;
constexpr float kMaxResist = 0.8f;

int truncated(double v) { return VornTools::truncateToInt(v); }

float drawUnit() { return static_cast<float>(QMRandom::nextUnit()); }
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
    m_moveLocked = m_attackLocked = false;
}

void QMUnitState::initWithCardValue(const QMHeroValue& value) {
    clearValues();
    m_attack = m_baseAttack = value.attack + value.equipAttack;
    m_hp = m_baseHp = value.hp + value.equipHp;
    m_critRate = m_baseCritRate = value.critRate + value.equipCritRate;
    m_critDamage = m_baseCritDamage = value.critDamage + value.equipCritDamage;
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
    m_curHp = m_hp;
}

bool QMUnitState::initWithEnemyValue(const EnemyValue& value) {
    const Enemy_Info* row = QMDataManager::getInstance()->m_EnemyInfo->getInfoById(value.enemyId);
    if (row == nullptr) {
        engine::logError("QMUnitState: no enemy row for enemy id %d", value.enemyId);
        return false;
    }
    clearValues();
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
    const int level = player->m_BaseInfo ? player->m_BaseInfo->level() : 0;
    const PlayerLevel_Info* row = QMDataManager::getInstance()->m_PlayerLevelConfig->getInfo(level);
    if (row == nullptr)
        engine::logError("QMUnitState: no player-level row for level %d; the ship has no hit points", level);
    m_hp = m_baseHp = row ? row->hp : 0;
    m_curHp = m_hp;
    m_attackInterval = m_baseAttackInterval = 1.0f;
}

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
        case StateType::AttackInterval: return m_attackLocked ? -1.0f : std::max(m_attackInterval, kMinAttackInterval);
        case StateType::DodgeRate: return std::min(m_dodgeRate, kMaxDodgeRate);
        case StateType::MoveSpeed:
            if (m_moveLocked) return 0.0f;
            return static_cast<float>(std::max(static_cast<double>(m_moveSpeed), m_baseMoveSpeed * kMinMoveSpeedShare));
    }
    return 0.0f;
}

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
    if (type == StateType::AttackRangeMin) return static_cast<float>(m_attackRangeMin);
    if (type == StateType::AttackRange) return static_cast<float>(m_attackRange);
    auto* self = const_cast<QMUnitState*>(this);
    if (const int* i = self->intSlot(type, true)) return static_cast<float>(*i);
    if (const float* f = self->floatSlot(type, true)) return *f;
    return 0.0f;
}

void QMUnitState::SetBaseValue(StateType type, float value) {
    if (int* base = intSlot(type, true)) {
        *base = *intSlot(type, false) = truncated(value);
    } else if (float* fbase = floatSlot(type, true)) {
        *fbase = *floatSlot(type, false) = value;
    }
}

void QMUnitState::SetValue(StateType, float) {}

void QMUnitState::setCurHp(float hp) { m_curHp = truncated(hp); }

void QMUnitState::addCurHp(float amount) {
    const int hp = truncated(static_cast<double>(m_curHp) + amount);
    m_curHp = std::min(std::max(hp, 0), m_hp);
}

void QMUnitState::AddBuffSkills(StateBuffType type, float rate) { applyBuff(type, rate, false); }

void QMUnitState::RemoveBuffSkills(StateBuffType type, float rate) { applyBuff(type, rate, true); }

void QMUnitState::applyBuff(StateBuffType type, float rate, bool remove) {
    const float sign = remove ? -1.0f : 1.0f;
    // A rate of -1 or below stops the unit outright. It is the same test both ways, so the
    // end of any such buff gives back exactly what its start took.
    const bool stops = rate <= -1.0f;
    StateType stat = StateType::Attack;
    switch (type) {
        case StateBuffType::Attack: stat = StateType::Attack; break;
        case StateBuffType::MagicResist: stat = StateType::MagicResist; break;
        case StateBuffType::Armor: stat = StateType::Armor; break;
        case StateBuffType::MoveSpeed:
            if (stops) {
                m_moveLocked = !remove;
                return;
            }
            stat = StateType::MoveSpeed;
            break;
        case StateBuffType::CritRate: m_critRate += sign * rate * m_baseCritRate; return;
        case StateBuffType::CritDamage: m_critDamage += sign * rate * m_baseCritDamage; return;
        case StateBuffType::DodgeRate: m_dodgeRate += sign * rate * m_baseDodgeRate; return;
        case StateBuffType::AttackSpeed:
            if (stops)
                m_attackLocked = !remove;
            else if (remove)
                m_attackInterval = m_attackInterval * (1.0f + rate);
            else
                m_attackInterval = m_baseAttackInterval / (1.0f + rate);
            return;
        case StateBuffType::Hp: {
            const float d = static_cast<float>(m_baseHp) * rate;
            // A dead unit stays dead: a health buff that starts or ends on it does not raise it.
            if (m_curHp > 0) {
                const int hp = truncated(static_cast<float>(m_curHp) + sign * d);
                m_curHp = remove ? std::max(hp, 1) : hp;
            }
            m_hp = truncated(static_cast<float>(m_hp) + sign * d);
            return;
        }
        default: return;
    }
    int* current = intSlot(stat, false);
    const int base = *intSlot(stat, true);
    *current = truncated(static_cast<float>(*current) + sign * static_cast<float>(base) * rate);
}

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
    m_moveLocked = m_attackLocked = false;
}

QMUnitState::AttackOutcome QMUnitState::getDamgeByAtkValue(const QMAtkValue& atk) const {
    const float dodgeDraw = drawUnit();
    const double dodge = std::min(static_cast<double>(m_dodgeRate), static_cast<double>(kMaxDodgeRate));
    if (dodgeDraw <= dodge && atk.attackType == ATTACK_PHYSICAL) return {kHitDodged, 0};

    const int kind = drawUnit() <= atk.critRate ? kHitCritical : kHitNormal;
    if (atk.attackType != ATTACK_PHYSICAL && atk.attackType != ATTACK_MAGIC) return {kind, 0};

    // Below zero the resist formula turns over (and divides by zero at -100), so a
    // debuff that drives a resistance negative leaves the defender with no resistance.
    const int resistValue = std::max(atk.attackType == ATTACK_PHYSICAL ? m_armor : m_magicResist, 0);
    const float resist = std::min(QMUpgradeFunc::calDamageResist(resistValue), kMaxResist);
    const float multiplier = kind == kHitCritical ? atk.critDamage : 1.0f;
    return {kind, truncated(static_cast<float>(atk.attackValue) * (1.0f - resist) * multiplier)};
}
