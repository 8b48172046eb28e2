/*
 * Declares a passive skill that adds just an id, a creator and an init overload.
 */
#pragma once
// DodgeRate + sv0 for the battle.

#include "Classes/Battle/Skill/Family/QMStatPassiveSkill.h"

class QMSkill078Blink : public QMStatPassiveSkill {
public:
    static constexpr int kId = 90078;

    static QMSkill078Blink* create(QMUnit* owner);
    using QMStatPassiveSkill::init;
    bool init(QMUnit* owner);
};
