#pragma once
// One area effect a skill places, as its descriptor names it: the area row,
// instant or interval (duration and strike interval), the box size, the attack
// rule, where it goes, whom it strikes and which buffs it carries.
//
// Places: the main skill's target point, the sub skill's AI point (the last one
// found when there is none now), the owner's position or fire position, the
// ship's centre, the screen's centre, or a fixed point; the offsets are added.
// Buffs are built when the area is placed unless `prepared`: then once, at the
// skill's init, from the level-1 values (the skill keeps them; an enemy skill
// builds them again from the values its row sets, QMAreaSkill).

#include "Classes/Battle/Skill/Family/QMSkillBuffDesc.h"
#include "Classes/Battle/Skill/Family/QMSkillDamage.h"
#include "Classes/Battle/Unit/UnitType.h"
#include "engine/base/Geometry.h"

#include <vector>

enum class QMSkillPlace { CastPoint, AiPoint, OwnerPos, FirePos, ShipCentre, ScreenCentre, Fixed };

struct QMSkillAreaDesc {
    int aoeId = 0;
    bool interval = false;
    QMSkillNumber width = QMSkillNumber::sv(2);
    QMSkillNumber height = QMSkillNumber::sv(3);
    QMSkillNumber duration;
    QMSkillNumber every;
    QMSkillDamage damage;
    QMSkillPlace place = QMSkillPlace::AiPoint;
    engine::Vec2 fixed;
    QMSkillNumber offsetX;
    QMSkillNumber offsetY;
    // Hero skills strike units of other camps (4); enemy skills aim at the ship (1) or heroes (2).
    UnitType targetType = UnitType::Enemy;
    std::vector<QMSkillBuffDesc> buffs;
    bool prepared = false;
};
