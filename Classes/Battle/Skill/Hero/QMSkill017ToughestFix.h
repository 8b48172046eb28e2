#pragma once
// Repairs the ship by D; cast only in PvE while the ship is damaged.

#include "Classes/Battle/Skill/Family/QMSupportSkill.h"

class QMSkill017ToughestFix : public QMSupportSkill {
public:
    static constexpr int kId = 90017;

    static QMSkill017ToughestFix* create(QMUnit* owner);
    using QMSupportSkill::init;
    bool init(QMUnit* owner);
    bool isHaveTarget() override { return isCanFix(); }
    bool isCanFix() const;
};
