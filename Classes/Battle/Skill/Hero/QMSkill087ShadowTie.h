#pragma once
// Instant area 40031 at the AI point that slows (sv5 s, rate sv4).

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill087ShadowTie : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90087;

    static QMSkill087ShadowTie* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
