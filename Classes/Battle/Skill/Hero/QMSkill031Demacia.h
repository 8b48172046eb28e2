#pragma once
// Instant area 40011 of (sv2, sv3) at the point.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill031Demacia : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90031;

    static QMSkill031Demacia* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
