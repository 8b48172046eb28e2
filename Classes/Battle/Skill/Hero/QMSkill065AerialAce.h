#pragma once
// Jumps to the nearest enemy in reach; instant area 40000 of (sv2, sv3) above the landing point.

#include "Classes/Battle/Skill/Family/QMJumpStrikeSkill.h"

class QMSkill065AerialAce : public QMJumpStrikeSkill {
public:
    static constexpr int kId = 90065;

    static QMSkill065AerialAce* create(QMUnit* owner);
    using QMJumpStrikeSkill::init;
    bool init(QMUnit* owner);
};
