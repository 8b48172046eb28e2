/*
 * Declares a stat passive tied to its owning unit, with the two-step create and init.
 */
#pragma once
// DodgeRate + sv0 for the battle.

#include "Classes/Battle/Skill/Family/QMStatPassiveSkill.h"

class QMSkill015Flash : public QMStatPassiveSkill {
public:
    static constexpr int kId = 90015;

    static QMSkill015Flash* create(QMUnit* owner);
    using QMStatPassiveSkill::init;
    // Hides the base init overloads by name, so the using line above brings them back.
    bool init(QMUnit* owner);
};
