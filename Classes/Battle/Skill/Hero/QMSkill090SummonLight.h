#pragma once
// Heals the most wounded living ally by D.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill090SummonLight : public QMSupportSkill {
public:
    static constexpr int kId = 90090;

    static QMSkill090SummonLight* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
};
