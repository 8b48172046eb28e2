#pragma once

// The property kinds of an equipment row ("propType" of its property list).
// DodgeRate, CritRate and CritDamage are ratios; the others are plain numbers.
enum class EquipPropType : int {
    Hp = 1,
    PhysicalAttack = 2,
    MagicAttack = 3,
    Armor = 4,
    MagicResist = 5,
    DodgeRate = 6,
    CritRate = 7,
    CritDamage = 8,
};
