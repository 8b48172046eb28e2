#pragma once
// Instant area 40040 at the point that freezes for sv4 s.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill037AbsoluteZero : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90037;

    static QMSkill037AbsoluteZero* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
