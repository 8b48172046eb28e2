#pragma once
// Jumps to the strongest enemy in reach and strikes it with D.

#include "Classes/Battle/Skill/Family/QMJumpStrikeSkill.h"

class QMSkill066Assassinate : public QMJumpStrikeSkill {
public:
    static constexpr int kId = 90066;

    static QMSkill066Assassinate* create(QMUnit* owner);
    using QMJumpStrikeSkill::init;
    bool init(QMUnit* owner);
};
