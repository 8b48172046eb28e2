#pragma once
// Summons sv0 enemies of id sv1 (sv2 x the owner's maximum hit points, sv3 x
// its Attack) in a column just behind the owner, inside the enemy area.

#include "Classes/Battle/Skill/QMLuaSubSkill.h"

class QMEnemySkill003Summon : public QMLuaSubSkill {
public:
    static constexpr int kId = 91003;

    static QMEnemySkill003Summon* create(QMUnit* owner);
    using QMLuaSubSkill::init;
    bool init(QMUnit* owner);
    void Fire() override;
};
