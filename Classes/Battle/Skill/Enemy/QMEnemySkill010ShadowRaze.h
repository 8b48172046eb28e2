#pragma once
// Instant area 40013 over the ship (Attack x sv0), cast only while an
// attackable hero stands in formation slot 0, 1 or 2.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMEnemySkill010ShadowRaze : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 91010;

    static QMEnemySkill010ShadowRaze* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
    bool isActive() override;
};
