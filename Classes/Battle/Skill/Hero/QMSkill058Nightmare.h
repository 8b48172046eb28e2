#pragma once
// Instant area 40021 over the field, no damage, lowering Attack by sv0 for sv1 s.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill058Nightmare : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90058;

    static QMSkill058Nightmare* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
