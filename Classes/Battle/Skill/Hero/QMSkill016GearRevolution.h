#pragma once
// The ship is invulnerable for sv0 s; in PvP (no ship) the cast does nothing
// but pay.

#include "Classes/Battle/Skill/QMLuaMainSkill.h"

class QMSkill016GearRevolution : public QMLuaMainSkill {
public:
    static constexpr int kId = 90016;

    static QMSkill016GearRevolution* create(QMUnit* owner);
    using QMLuaMainSkill::init;
    bool init(QMUnit* owner);
    void Fire() override;
};
