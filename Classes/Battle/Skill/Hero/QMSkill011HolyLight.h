#pragma once
// Heals the most wounded attackable ally by D.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill011HolyLight : public QMSupportSkill {
public:
    static constexpr int kId = 90011;

    static QMSkill011HolyLight* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
};
