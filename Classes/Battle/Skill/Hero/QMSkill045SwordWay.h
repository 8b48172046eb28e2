/*
 * Declares an Attack passive whose init overload stands beside the inherited ones instead of
 * hiding them.
 */
#pragma once
// Attack + sv0 for the battle.

#include "Classes/Battle/Skill/Family/QMStatPassiveSkill.h"

class QMSkill045SwordWay : public QMStatPassiveSkill {
public:
    static constexpr int kId = 90045;

    static QMSkill045SwordWay* create(QMUnit* owner);
    using QMStatPassiveSkill::init;
    bool init(QMUnit* owner);
};
