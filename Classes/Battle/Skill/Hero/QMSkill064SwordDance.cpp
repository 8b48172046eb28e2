/*
 * Runs a main skill whose hero leaves for the chosen point, strikes there and comes back, driven
 * by named animation events. onCast gives startCast a callback that passes each event name to
 * onDanceEvent, which moves the hero through jump_ or calls Fire. hits_ counts the strikes of one
 * cast, so it must be cleared by back before the next one starts.
 */
#include "Classes/Battle/Skill/Hero/QMSkill064SwordDance.h"

#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"

namespace {
const QMSkillAreaDesc kArea{
    .aoeId = 40000, .damage = QMSkillDamage::of(QMDamageRule::Sixth), .place = QMSkillPlace::CastPoint};

const QMSkillFactory kFactory(QMSkill064SwordDance::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMSkill064SwordDance::create(owner); });
} // namespace

QMSkill064SwordDance* QMSkill064SwordDance::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMSkill064SwordDance>(
        [owner](QMSkill064SwordDance* skill) { return skill->init(owner); });
}

bool QMSkill064SwordDance::init(QMUnit* owner) {
    if (!QMLuaMainSkill::init(kId, owner)) return false;
    setSelection(kSelectArea, engine::Size(getSkillValue(2), getSkillValue(3)));
    hits_ = 0;
    return true;
}

void QMSkill064SwordDance::onCast() {
    startCast([](QMBaseSkill* skill, const std::string& name) {
        static_cast<QMSkill064SwordDance*>(skill)->onDanceEvent(name);
    });
    beginCastLook();
}

void QMSkill064SwordDance::onDanceEvent(const std::string& name) {
    QMUnit* owner = getOwner();
    if (name == "e_blink1") {
        owner->setSpineScale(1.0f);
        go();
        owner->setZOrderOffset(0.0f);
        m_startRaised = false;
        ObserverCenter::getInstance()->notify(EVENT_HERO_MAIN_SKILL_FIRE, owner);
    } else if (name == "e_ult") {
        Fire();
    } else if (name == "e_blink2") {
        // The flag guards the release of invulnerability: once cleared, a repeated "e_blink2"
        // cannot reduce it a second time.
        if (m_casting) {
            owner->reduceInvulnerable();
            m_casting = false;
        }
        back();
    }
}

void QMSkill064SwordDance::go() { jump_.leave(getOwner(), m_targetPos, true); }

void QMSkill064SwordDance::back() {
    hits_ = 0;
    jump_.comeBack(getOwner(), QMSkillUnits::gridPosition(getOwner()));
}

void QMSkill064SwordDance::Fire() {
    ++hits_;
    QMAtkValue atk = kArea.damage.record(*this);
    // atk is a local copy, so the forced rate affects this strike alone; hits 1 to 5 keep the
    // recorded rate.
    if (hits_ == 6) atk.critRate = 1.0f;
    QMSkillEffects::placeArea(*this, kArea, m_targetPos, nullptr, &atk);
}

void QMSkill064SwordDance::onSkillEnd() {
    QMLuaMainSkill::onSkillEnd();
    // Without "e_blink2" nothing else would return the hero or reset hits_, and the next cast
    // would count on from the old value.
    if (jump_.isAway() || jump_.isHidden()) back();
}
