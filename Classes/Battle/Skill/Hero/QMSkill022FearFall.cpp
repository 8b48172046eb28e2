/*
 * Runs a cast driven by named animation events: the hero leaves its place, strikes the field, then
 * returns. onCast starts the cast and routes event names to onFearEvent, which calls Fire at the
 * strike. jump_ remembers whether the hero is away, and onSkillEnd uses it to bring back a hero
 * whose return event never came.
 */
#include "Classes/Battle/Skill/Hero/QMSkill022FearFall.h"

#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"

namespace {
using namespace qmskill;

// The fixed point is half of the size, so the area spans x 0 to 1280 and y 0 to 720 wherever the
// hero stands.
const QMSkillAreaDesc kArea{.aoeId = 40000,
                            .width = k(1280.0f),
                            .height = k(720.0f),
                            .place = QMSkillPlace::Fixed,
                            .fixed = engine::Vec2(640.0f, 360.0f),
                            .buffs = {QMSkillBuffDesc::stun(sv(2), k(0.0f))}};

const QMSkillFactory kFactory(QMSkill022FearFall::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill022FearFall::create(owner); });
} // namespace

QMSkill022FearFall* QMSkill022FearFall::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill022FearFall>(
        [owner](QMSkill022FearFall* skill) { return skill->init(owner); });
}

bool QMSkill022FearFall::init(QMUnit* owner) {
    if (!QMLuaMainSkill::init(kId, owner)) return false;
    setSelection(kSelectNone, getSelectionSize());
    return true;
}

void QMSkill022FearFall::onCast() {
    // The callback captures nothing and gets the skill as an argument; the cast holds because this
    // object started it.
    startCast([](QMBaseSkill* skill, const std::string& name) {
        static_cast<QMSkill022FearFall*>(skill)->onFearEvent(name);
    });
    beginCastLook();
}

void QMSkill022FearFall::onFearEvent(const std::string& name) {
    QMUnit* owner = getOwner();
    if (name == "e_blink1") {
        jump_.leave(owner, engine::Vec2(640.0f, 400.0f), false);
    } else if (name == "e_ult") {
        owner->setSpineScale(1.0f);
        Fire();
        m_startRaised = false;
        ObserverCenter::getInstance()->notify(EVENT_HERO_MAIN_SKILL_FIRE, owner);
    } else if (name == "e_blink2") {
        // Clearing m_casting with the reduction keeps a repeated event from lowering the
        // invulnerable count twice.
        if (m_casting) {
            owner->reduceInvulnerable();
            m_casting = false;
        }
        owner->setZOrderOffset(0.0f);
        jump_.comeBack(owner, QMSkillUnits::gridPosition(owner));
    }
}

void QMSkill022FearFall::Fire() {
    // The empty vector is just a filler for the aim point, as kArea has its own fixed place.
    QMSkillEffects::placeArea(*this, kArea, QMSkillEffects::place(*this, kArea, engine::Vec2()));
}

void QMSkill022FearFall::onSkillEnd() {
    QMLuaMainSkill::onSkillEnd();
    if (jump_.isAway()) jump_.comeBack(getOwner(), QMSkillUnits::gridPosition(getOwner()));
}
