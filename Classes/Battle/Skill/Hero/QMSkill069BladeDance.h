#pragma once
// Attack + sv0 for sv1 s on the owner.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill069BladeDance : public QMSupportSkill {
public:
    static constexpr int kId = 90069;

    static QMSkill069BladeDance* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
};
