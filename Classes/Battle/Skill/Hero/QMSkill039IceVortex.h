#pragma once
// Interval area 40014 at the AI point for sv4 s, no damage, lowering MagicResist by sv0 for sv1 s.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill039IceVortex : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90039;

    static QMSkill039IceVortex* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
