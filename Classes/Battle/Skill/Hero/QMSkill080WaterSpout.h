#pragma once
// Instant area 40027 at the AI point that stuns for sv4 s (jump 100).

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill080WaterSpout : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 90080;

    static QMSkill080WaterSpout* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
