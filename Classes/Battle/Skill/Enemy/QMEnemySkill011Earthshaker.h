#pragma once
// Instant area 40006 of (1500, 300) on the owner striking heroes, with a prepared stun.

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMEnemySkill011Earthshaker : public QMAreaSkill<QMLuaSubSkill> {
public:
    static constexpr int kId = 91011;

    static QMEnemySkill011Earthshaker* create(QMUnit* owner);
    using QMAreaSkill<QMLuaSubSkill>::init;
    bool init(QMUnit* owner);
};
