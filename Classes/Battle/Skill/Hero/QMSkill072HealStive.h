#pragma once
// Heals the most wounded living ally by D.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill072HealStive : public QMSupportSkill {
public:
    static constexpr int kId = 90072;

    static QMSkill072HealStive* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
};
