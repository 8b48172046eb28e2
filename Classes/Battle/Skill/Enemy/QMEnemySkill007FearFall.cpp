/*
 * Drives a blink, stun and return sequence from the animation's named events. onCast raises the
 * owner's drawing order and starts the cast, onFearEvent carries out each step, and jump_
 * remembers where the owner came from. onSkillEnd repeats the clean-up, so the order of the events
 * is not relied on to restore the owner.
 */
#include "Classes/Battle/Skill/Enemy/QMEnemySkill007FearFall.h"

#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMSkillFactory.h"
#include "Classes/Battle/Unit/QMUnit.h"

namespace {
using namespace qmskill;

// The stun is not prepared, so Fire passes no ready-made buff list and sv(1) is not fixed at init.
const QMSkillAreaDesc kArea{.aoeId = 40000,
                            .width = k(1280.0f),
                            .height = k(720.0f),
                            .damage = QMSkillDamage::none(),
                            .place = QMSkillPlace::Fixed,
                            .fixed = engine::Vec2(640.0f, 360.0f),
                            .targetType = UnitType::Hero,
                            .buffs = {QMSkillBuffDesc::stun(sv(1), k(0.0f))}};

const QMSkillFactory kFactory(QMEnemySkill007FearFall::kId,
                              [](QMUnit* owner) -> QMBaseSkill* { return QMEnemySkill007FearFall::create(owner); });
} // namespace

QMEnemySkill007FearFall* QMEnemySkill007FearFall::create(QMUnit* owner) {
    return engine::makeAutoreleased<QMEnemySkill007FearFall>(
        [owner](QMEnemySkill007FearFall* skill) { return skill->init(owner); });
}

bool QMEnemySkill007FearFall::init(QMUnit* owner) { return QMLuaSubSkill::init(kId, owner); }

void QMEnemySkill007FearFall::onCast() {
    getOwner()->setZOrderOffset(1000.0f);
    startCast([](QMBaseSkill* skill, const std::string& name) {
        static_cast<QMEnemySkill007FearFall*>(skill)->onFearEvent(name);
    });
}

void QMEnemySkill007FearFall::onFearEvent(const std::string& name) {
    QMUnit* owner = getOwner();
    if (name == "e_blink1") {
        jump_.leave(owner, engine::Vec2(640.0f, 400.0f), false);
    } else if (name == "e_ult") {
        Fire();
        // The cooldown restarts with the stun itself, so a cast cut short before "e_ult" does not
        // reach this restart.
        restartCooldown();
    } else if (name == "e_blink2") {
        owner->setZOrderOffset(0.0f);
        // Returning makes sense only after "e_blink1" has moved the owner; without that there is
        // no origin to go back to.
        if (jump_.isAway()) jump_.comeBack(owner, jump_.origin());
    }
}

void QMEnemySkill007FearFall::Fire() { QMSkillEffects::placeArea(*this, kArea, kArea.fixed); }

// Covers a cast that ends before "e_blink2": the raised drawing order and the changed position
// would otherwise remain. The base's end handling runs last, once the owner is restored.
void QMEnemySkill007FearFall::onSkillEnd() {
    QMUnit* owner = getOwner();
    owner->setZOrderOffset(0.0f);
    if (jump_.isAway()) jump_.comeBack(owner, jump_.origin());
    QMLuaSubSkill::onSkillEnd();
}
