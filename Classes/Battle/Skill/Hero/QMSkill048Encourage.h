#pragma once
// AttackSpeed + sv0 for sv1 s on one random ally.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill048Encourage : public QMSupportSkill {
public:
    static constexpr int kId = 90048;

    static QMSkill048Encourage* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
};
