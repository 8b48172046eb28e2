#pragma once
// Interval area 40016 at the AI point: 5 s, every 0.5 s, the damage split by 10.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill041AngleMark : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90041;

    static QMSkill041AngleMark* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
