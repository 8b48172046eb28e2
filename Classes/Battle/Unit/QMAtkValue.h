#pragma once

#include <string>

#include "Classes/Battle/Unit/AttackType.h"

// One attack as it travels from attacker to defender (bullets, areas, skills carry a copy).
struct QMAtkValue {
    int attackType = ATTACK_PHYSICAL;
    int attackValue = 1;
    float critRate = 0.0f;
    float critDamage = 1.0f;
    // The hit effect's animation name; empty for none.
    std::string hitAniName;
};
