#pragma once
// Instant area 40006 of (1500, sv2) on the owner, with a prepared stun (sv3, jump 100).

#include "Classes/Battle/Skill/Family/QMAreaSkill.h"

class QMSkill019Earthshaker : public QMAreaSkill<QMLuaMainSkill> {
public:
    static constexpr int kId = 90019;

    static QMSkill019Earthshaker* create(QMUnit* owner);
    using QMAreaSkill<QMLuaMainSkill>::init;
    bool init(QMUnit* owner);
};
