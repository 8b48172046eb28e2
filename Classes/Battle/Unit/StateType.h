#pragma once
// Selectors of a unit's stat block.

// The attribute read or written through QMUnitState's GetValue / SetBaseValue.
enum class StateType : int {
    Attack = 1,
    Hp = 2,
    CritRate = 3,
    CritDamage = 4,
    AttackInterval = 5,
    MagicResist = 6,
    Armor = 7,
    DodgeRate = 8,
    MoveSpeed = 9,
    AttackRangeMin = 10,
    AttackRange = 11,
};
