#pragma once
// Three instant areas 40023 of (sv2, sv3): in PvE at three fixed places of the
// enemy area, in PvP above, on and below the main-skill point.

#include "Classes/Battle/Skill/QMLuaMainSkill.h"

class QMSkill061ShowTime : public QMLuaMainSkill {
public:
    static constexpr int kId = 90061;

    static QMSkill061ShowTime* create(QMUnit* owner);
    using QMLuaMainSkill::init;
    bool init(QMUnit* owner);
    void Fire() override;
};
