#pragma once
// Interval area 40012 over the ship: 2 s, every 0.4 s, Attack x sv0.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMEnemySkill009BlackTornado : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 91009;

    static QMEnemySkill009BlackTornado* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
