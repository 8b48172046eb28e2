/*
 * Declares a CritRate passive; kId serves both its factory entry and its own init.
 */
#pragma once
// CritRate + sv0 for the battle.

#include "Classes/Battle/Skill/Family/QMStatPassiveSkill.h"

class QMSkill054EagleEye : public QMStatPassiveSkill {
public:
    static constexpr int kId = 90054;

    static QMSkill054EagleEye* create(QMUnit* owner);
    using QMStatPassiveSkill::init;
    bool init(QMUnit* owner);
};
