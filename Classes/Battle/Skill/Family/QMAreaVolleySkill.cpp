/*
 * Places one area per volley, at a point worked out when that volley fires.
 */
#include "Classes/Battle/Skill/Family/QMAreaVolleySkill.h"

#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Foundation/Tools/Constant.h"

bool QMAreaVolleySkill::initAreaVolley(int id, QMUnit* owner, const Descriptor& descriptor) {
    if (!initVolley(id, owner, descriptor.volley)) return false;
    // Only the address is kept, so the descriptor must outlive this skill.
    areaVolley_ = &descriptor;
    return true;
}

bool QMAreaVolleySkill::fireVolley(int index) {
    engine::Vec2 at;
    if (areaVolley_->aim == Aim::RowSweep && QMSkillUnits::isPve()) {
        // Index 0 lands at left + 150 and index 2 at left + 750.
        at = engine::Vec2(Constant::ENEMY_AREA_LEFT + static_cast<float>(index) * 300.0f + 150.0f, 360.0f);
    } else {
        at = QMSkillUnits::mainSkillPoint(getOwner());
    }
    QMSkillEffects::placeArea(*this, areaVolley_->area, at);
    return true;
}
