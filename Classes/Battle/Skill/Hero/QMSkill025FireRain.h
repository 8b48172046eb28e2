#pragma once
// Three areas 40007 0.5 s apart, sweeping the enemy rows in PvE, each a quarter of the damage.

#include "Classes/Battle/Skill/Family/QMAreaVolleySkill.h"

class QMSkill025FireRain : public QMAreaVolleySkill {
public:
    static constexpr int kId = 90025;

    static QMSkill025FireRain* create(QMUnit* owner);
    using QMAreaVolleySkill::init;
    bool init(QMUnit* owner);
};
