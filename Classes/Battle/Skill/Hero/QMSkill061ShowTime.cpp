/*
 * Places three equal areas in one go, at spots that depend on the battle mode; init sets up the
 * selection and Fire computes the places.
 */
#include "Classes/Battle/Skill/Hero/QMSkill061ShowTime.h"

#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Foundation/Tools/Constant.h"

namespace {
const QMSkillAreaDesc kArea{.aoeId = 40023};

const QMSkillFactory kFactory(QMSkill061ShowTime::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill061ShowTime::create(owner); });
} // namespace

QMSkill061ShowTime* QMSkill061ShowTime::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill061ShowTime>(
        [owner](QMSkill061ShowTime* skill) { return skill->init(owner); });
}

bool QMSkill061ShowTime::init(QMUnit* owner) {
    if (!QMLuaMainSkill::init(kId, owner)) return false;
    // Runs after the base init so that the size it set can be read back; only the selection kind
    // changes to none.
    setSelection(kSelectNone, getSelectionSize());
    return true;
}

// The three areas share one attack record, so they carry the same values. For a PvP point of (500,
// 300) they land at (500, 450), (500, 300) and (500, 150).
void QMSkill061ShowTime::Fire() {
    // One record for all three.
    const QMAtkValue atk = kArea.damage.record(*this);
    engine::Vec2 places[3];
    if (QMSkillUnits::isPve()) {
        const float l = Constant::ENEMY_AREA_LEFT;
        const float b = Constant::ENEMY_AREA_BOTTOM;
        places[0] = engine::Vec2(l + 200, b + 300);
        places[1] = engine::Vec2(l + 600, b + 300);
        places[2] = engine::Vec2(l + 400, b + 50);
    } else {
        const engine::Vec2 p = QMSkillUnits::mainSkillPoint(getOwner());
        places[0] = engine::Vec2(p.x, p.y + 150);
        places[1] = p;
        places[2] = engine::Vec2(p.x, p.y - 150);
    }
    for (const engine::Vec2& at : places) QMSkillEffects::placeArea(*this, kArea, at, nullptr, &atk);
}
