/*
 * Declares a passive that adds only an id and a creator to its family.
 */
#pragma once
// Attack + sv0 for the battle.

#include "Classes/Battle/Skill/Family/QMStatPassiveSkill.h"

class QMSkill006PowerAttack : public QMStatPassiveSkill {
public:
    static constexpr int kId = 90006;

    static QMSkill006PowerAttack* create(QMUnit* owner);
    using QMStatPassiveSkill::init;
    bool init(QMUnit* owner);
};
