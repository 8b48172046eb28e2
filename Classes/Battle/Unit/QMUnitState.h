#pragma once
// A unit's stat block: every attribute as a current value and a base value, the current
// hit points and the move and attack locks. Buffs move the current values relative to the
// base values; readers go through GetValue, which applies the caps. The block also rolls
// the outcome of one attack against its owner.
//
// A child node of its unit, filled by one of the three init forms. Main thread only.

#include <array>
#include <utility>
#include <vector>

#include "Classes/Battle/Unit/QMAtkValue.h"
#include "Classes/Battle/Unit/StateBuffType.h"
#include "Classes/Battle/Unit/StateType.h"
#include "engine/scene/Node.h"

class QMHeroValue;
struct EnemyValue;

class QMUnitState : public engine::Node {
public:
    // Outcome kinds of an attack roll.
    static constexpr int kHitNormal = 0;
    static constexpr int kHitCritical = 1;
    static constexpr int kHitDodged = 2;
    // {kind, damage}.
    using AttackOutcome = std::pair<int, int>;

    static QMUnitState* create() { return engine::makeAutoreleased<QMUnitState>(); }

    // Zeroes every value and clears both locks.
    bool init() override;

    void initWithCardValue(const QMHeroValue& value);
    // False (and the block left as it was) when the enemy id has no row.
    bool initWithEnemyValue(const EnemyValue& value);
    void initShip();

    float GetValue(StateType type) const;
    float GetBaseValue(StateType type) const;
    void SetBaseValue(StateType type, float value);
    // Current values only move through buffs and reset; kept for callers of the old setter.
    void SetValue(StateType type, float value);

    int getCurHp() const { return m_curHp; }
    void setCurHp(float hp);
    void addCurHp(float amount);

    void AddBuffSkills(StateBuffType type, float rate);
    void RemoveBuffSkills(StateBuffType type, float rate);

    void reset();

    // The attack's outcome against this block's owner; draws twice from the battle's generator.
    AttackOutcome getDamgeByAtkValue(const QMAtkValue& atk) const;

    // The attack interval as the attack-speed buffs make it, whether or not an attack lock
    // holds the unit (GetValue answers -1 then): what a pending attack's wait follows.
    float attackIntervalWithoutLock() const;

    bool isMoveLocked() const { return m_moveLocked; }
    bool isAttackLocked() const { return m_attackLocked; }

private:
    int m_attack = 0;
    int m_baseAttack = 0;
    int m_hp = 0;
    int m_baseHp = 0;
    float m_critRate = 0.0f;
    float m_baseCritRate = 0.0f;
    float m_critDamage = 0.0f;
    float m_baseCritDamage = 0.0f;
    float m_attackInterval = 0.0f;
    float m_baseAttackInterval = 0.0f;
    int m_magicResist = 0;
    int m_baseMagicResist = 0;
    int m_armor = 0;
    int m_baseArmor = 0;
    float m_dodgeRate = 0.0f;
    float m_baseDodgeRate = 0.0f;
    int m_moveSpeed = 0;
    int m_baseMoveSpeed = 0;
    int m_attackRangeMin = 0;
    int m_attackRange = 0;
    int m_curHp = 0;
    bool m_moveLocked = false;
    bool m_attackLocked = false;
    // Rates of the property buffs running, by StateBuffType, in the order applied; for Hp
    // also the hit points each one added, which its end takes back.
    std::array<std::vector<float>, 11> m_activeRates;
    std::vector<int> m_hpDeltas;
    int m_moveLocks = 0;
    int m_attackLocks = 0;

    void clearValues();
    // Current and base slots of an integer or a float attribute; null for others.
    int* intSlot(StateType type, bool base);
    float* floatSlot(StateType type, bool base);
    void applyBuff(StateBuffType type, float rate, bool remove);
    void recompute(StateBuffType type);
    void clearBuffs();
};
