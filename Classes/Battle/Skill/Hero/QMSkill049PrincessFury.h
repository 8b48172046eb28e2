#pragma once
// sv4 strikes of instant area 40018 over 2 s, each at the enemy cluster of that moment.

#include "Classes/Battle/Skill/Family/QMAreaVolleySkill.h"

class QMSkill049PrincessFury : public QMAreaVolleySkill {
public:
    static constexpr int kId = 90049;

    static QMSkill049PrincessFury* create(QMUnit* owner);
    using QMAreaVolleySkill::init;
    bool init(QMUnit* owner);
};
