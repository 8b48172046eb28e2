#pragma once
// Every living hero of the owner's side gets Attack + sv0 and AttackSpeed + sv1
// for sv2 s (loop "buff_16" behind the hero).

#include "Classes/Battle/Skill/QMLuaMainSkill.h"

class QMSkill010TruthSeal : public QMLuaMainSkill {
public:
    static constexpr int kId = 90010;

    static QMSkill010TruthSeal* create(QMUnit* owner);
    using QMLuaMainSkill::init;
    bool init(QMUnit* owner);
    void Fire() override;
};
