#pragma once
// sv4 strikes of instant area 40015 over 2 s, each at the enemy cluster of that moment.

#include "Classes/Battle/Skill/Family/QMAreaVolleySkill.h"

class QMSkill040GodPunishment : public QMAreaVolleySkill {
public:
    static constexpr int kId = 90040;

    static QMSkill040GodPunishment* create(QMUnit* owner);
    using QMAreaVolleySkill::init;
    bool init(QMUnit* owner);
};
