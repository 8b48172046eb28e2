/*
 * Declares a stat passive with its factory id, created for and bound to one owning unit.
 */
#pragma once
// Attack + sv0 for the battle.

#include "Classes/Battle/Skill/Family/QMStatPassiveSkill.h"

class QMSkill036DarkCore : public QMStatPassiveSkill {
public:
    static constexpr int kId = 90036;

    static QMSkill036DarkCore* create(QMUnit* owner);
    using QMStatPassiveSkill::init;
    bool init(QMUnit* owner);
};
