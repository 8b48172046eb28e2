#pragma once
// A number a skill descriptor names: one of the skill's level-scaled values
// (sv(i), optionally times a factor: sv(0, -1) is "minus sv0") or a constant.
// Read at the moment it is used, so it follows the skill's current level.

#include "Classes/Battle/Skill/QMBaseSkill.h"

struct QMSkillNumber {
    int index = -1; // -1: the constant
    float constant = 0.0f;
    float factor = 1.0f;

    float of(const QMBaseSkill& skill) const { return index < 0 ? constant : skill.getSkillValue(index) * factor; }
    bool isSet() const { return index >= 0 || constant != 0.0f; }

    static constexpr QMSkillNumber sv(int i, float factor = 1.0f) { return {i, 0.0f, factor}; }
    static constexpr QMSkillNumber fixed(float value) { return {-1, value, 1.0f}; }
};

// Short forms for descriptor tables: sv(2), sv(0, -1), k(0.4f).
namespace qmskill {
constexpr QMSkillNumber sv(int i, float factor = 1.0f) { return QMSkillNumber::sv(i, factor); }
constexpr QMSkillNumber k(float value) { return QMSkillNumber::fixed(value); }
} // namespace qmskill
