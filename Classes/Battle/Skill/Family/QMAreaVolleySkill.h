#pragma once
// Volleys of area effects: each volley places the descriptor's area at the
// hero AI's main-skill point of that moment, or, for a row sweep, in PvE at
// (enemy area left + index x 300 + 150, 360) and in PvP at the main-skill point.

#include "Classes/Battle/Skill/Family/QMSkillAreaDesc.h"
#include "Classes/Battle/Skill/Family/QMVolleySkill.h"

class QMAreaVolleySkill : public QMVolleySkill {
public:
    enum class Aim { MainSkillPoint, RowSweep };

    struct Descriptor {
        QMVolleySkill::Descriptor volley;
        QMSkillAreaDesc area;
        Aim aim = Aim::MainSkillPoint;
    };

protected:
    bool initAreaVolley(int id, QMUnit* owner, const Descriptor& descriptor);
    bool fireVolley(int index) override;

    const Descriptor* areaVolley_ = nullptr;
};
