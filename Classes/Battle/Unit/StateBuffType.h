#pragma once

// The attribute a property buff changes; the key of a buff record's property map.
// Type 2 is a known key that changes nothing.
enum class StateBuffType : int {
    Attack = 1,
    None = 2,
    Hp = 3,
    CritRate = 4,
    CritDamage = 5,
    AttackSpeed = 6,
    MagicResist = 7,
    Armor = 8,
    DodgeRate = 9,
    MoveSpeed = 10,
};
