#pragma once
// Instant area 40039 over the screen striking heroes, freezing for sv1 s.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMEnemySkill013IceAge : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 91013;

    static QMEnemySkill013IceAge* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
