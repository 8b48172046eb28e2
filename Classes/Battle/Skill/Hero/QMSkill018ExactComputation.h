#pragma once
// Instant area 40005 at the AI point, no damage, with a prepared Armor and MagicResist cut of sv0 for sv1 s.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill018ExactComputation : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90018;

    static QMSkill018ExactComputation* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
