/*
 * Declares a DodgeRate passive that is built through create, which runs init on the new object.
 */
#pragma once
// DodgeRate + sv0 for the battle.

#include "Classes/Battle/Skill/Family/QMStatPassiveSkill.h"

class QMSkill060GhostBody : public QMStatPassiveSkill {
public:
    static constexpr int kId = 90060;

    static QMSkill060GhostBody* create(QMUnit* owner);
    using QMStatPassiveSkill::init;
    bool init(QMUnit* owner);
};
