#pragma once
// Instant area 40025 of (sv2, sv3) at the point.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill073StarFall : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90073;

    static QMSkill073StarFall* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
