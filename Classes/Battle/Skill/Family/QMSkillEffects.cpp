/*
 * Turns descriptors into areas, bullets and buffs on the battlefield. Areas and bullets are first
 * built as configs, with damage, size and buffs resolved from the skill, and then announced
 * through ObserverCenter, while buffs are created and added to the unit directly. A bullet can
 * carry callbacks that request an area later from values saved when it was fired.
 */
#include "Classes/Battle/Skill/Family/QMSkillEffects.h"

#include "Classes/Battle/Aoe/QMAoeConfig.h"
#include "Classes/Battle/Buff/QMBaseBuff.h"
#include "Classes/Battle/Buff/QMBuffManager.h"
#include "Classes/Battle/Bullet/QMBaseBullet.h"
#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <cmath>

float QMSkillEffects::angleTo(engine::Vec2 from, engine::Vec2 to) {
    // The factor converts radians to degrees, giving -180 to 180: a point straight above gives 90,
    // one straight below -90.
    return static_cast<float>(std::atan2(to.y - from.y, to.x - from.x) * 57.29578);
}

engine::Vec2 QMSkillEffects::place(const QMBaseSkill& skill, const QMSkillAreaDesc& spec, engine::Vec2 aim) {
    engine::Vec2 at;
    switch (spec.place) {
        case QMSkillPlace::CastPoint:
        // Both places use the point the caller passes in; telling a cast point from an AI point is
        // the caller's job.
        case QMSkillPlace::AiPoint: at = aim; break;
        case QMSkillPlace::OwnerPos: at = skill.getOwner()->getPosition(); break;
        case QMSkillPlace::FirePos: at = skill.getOwner()->getFirePos(); break;
        case QMSkillPlace::ShipCentre: at = engine::Vec2(Constant::SHIP_WIDTH / 2, Constant::SHIP_HEIGHT / 2); break;
        case QMSkillPlace::ScreenCentre: at = engine::Vec2(Constant::WIN_WIDTH / 2, Constant::WIN_HEIGHT / 2); break;
        case QMSkillPlace::Fixed: at = spec.fixed; break;
    }
    // Offsets apply to every place, Fixed included.
    return engine::Vec2(at.x + spec.offsetX.of(skill), at.y + spec.offsetY.of(skill));
}

// The area goes exactly to `at`: neither spec.place nor the offsets are read here, so a caller
// wanting them resolves the point with place() first.
void QMSkillEffects::placeArea(const QMBaseSkill& skill, const QMSkillAreaDesc& spec, engine::Vec2 at,
                               const std::vector<QMBuffConfig>* prepared, const QMAtkValue* record) {
    const QMAtkValue atk = record != nullptr ? *record : spec.damage.record(skill);
    const engine::Size size(spec.width.of(skill), spec.height.of(skill));
    QMAoeConfig* config = spec.interval
        ? QMAoeConfig::createInterval(spec.aoeId, skill.getOwner(), atk, size, spec.targetType, spec.duration.of(skill),
                                      spec.every.of(skill))
        : QMAoeConfig::createInstant(spec.aoeId, skill.getOwner(), atk, size, spec.targetType);
    // A prepared list replaces the spec's own buffs, even when it is empty; the two are never
    // combined.
    if (prepared != nullptr) {
        for (const QMBuffConfig& buff : *prepared) config->addBuffConfig(buff);
    } else {
        for (const QMSkillBuffDesc& buff : spec.buffs) config->addBuffConfig(buff.build(skill));
    }
    requestArea(config, at);
}

namespace {

// The bullet's landing or hit area: a copy of the record and of the size, made
// when the bullet was fired; the bullet's shooter casts it.
std::function<void(QMBaseBullet*)> areaAtBullet(const QMBaseSkill& skill, const QMSkillAreaDesc& area) {
    // Evaluated before the lambda is made, which captures plain copies and no reference to the
    // skill or descriptor. Later changes of the owner's stats therefore do not alter the area's
    // damage.
    const QMAtkValue atk = area.damage.record(skill);
    const engine::Size size(area.width.of(skill), area.height.of(skill));
    const int aoeId = area.aoeId;
    return [atk, size, aoeId](QMBaseBullet* bullet) {
        // The shooter and position are read when the callback runs, so the area appears where the
        // bullet is then.
        QMAoeConfig* config = QMAoeConfig::createInstant(aoeId, bullet->GetShooter(), atk, size, UnitType::Enemy);
        QMSkillEffects::requestArea(config, bullet->getPosition());
    };
}

} // namespace

// False means a needed target was missing and nothing was requested. True does not promise a
// bullet, since an empty angleOffsets list also ends in true.
bool QMSkillEffects::fireBullets(const QMBaseSkill& skill, const QMSkillBulletDesc& spec, const QMBulletAimInput& aim,
                                 const std::vector<QMBuffConfig>* prepared) {
    QMUnit* owner = skill.getOwner();
    const engine::Vec2 firePos = owner->getFirePos();
    QMUnit* target = nullptr;
    switch (spec.aim) {
        case QMBulletAim::SmallTarget:
        case QMBulletAim::TargetPosition:
        case QMBulletAim::TargetBody: target = QMSkillUnits::enemyBySmallSkill(owner); break;
        case QMBulletAim::AiTarget: target = QMSkillUnits::aiTarget(owner); break;
        default: break;
    }
    const bool needsTarget = spec.aim == QMBulletAim::SmallTarget || spec.aim == QMBulletAim::AiTarget ||
        spec.aim == QMBulletAim::TargetPosition || spec.aim == QMBulletAim::TargetBody;
    if (needsTarget && target == nullptr && !spec.fireWithoutTarget) return false;

    // Starts as the AI point, and only the CastPoint aim replaces it. NoHit bullets and the
    // AimPoint start read this value.
    engine::Vec2 aimPoint = aim.aiPoint;
    float angle = 0.0f;
    switch (spec.aim) {
        case QMBulletAim::AiPoint: angle = angleTo(firePos, aim.aiPoint); break;
        case QMBulletAim::CastAngle: angle = aim.castAngle; break;
        case QMBulletAim::CastPoint: aimPoint = aim.castPoint; break;
        case QMBulletAim::TargetPosition: angle = angleTo(firePos, target->getPosition()); break;
        case QMBulletAim::TargetBody:
            angle = target != nullptr ? angleTo(firePos, target->getBodyColliderCenter()) : 0.0f;
            break;
        case QMBulletAim::CampForward: angle = owner->getCamp() == UnitCamp::Opponent ? 180.0f : 0.0f; break;
        default: break;
    }
    // Truncates toward zero, so -30.7 becomes -30. The offsets are added afterwards and keep their
    // fractions.
    if (spec.truncateAngle) angle = std::trunc(angle);

    engine::Vec2 from = firePos;
    if (spec.start == QMBulletStart::AimPoint) from = aimPoint;
    if (spec.start == QMBulletStart::FieldLeftMiddle)
        from =
            engine::Vec2(Constant::ENEMY_AREA_LEFT, Constant::ENEMY_AREA_BOTTOM + Constant::ENEMY_AREA_HEIGHT * 0.5f);

    // An aim of 30 with offsets -10, 0 and 10 gives Unlock bullets at 20, 30 and 40. Lock and
    // NoHit bullets ignore the offset, but the length of the list still sets how many are fired.
    for (float offset : spec.angleOffsets) {
        const QMAtkValue atk = spec.damage.record(skill);
        QMBulletConfig* config = nullptr;
        switch (spec.shape) {
            case QMBulletShape::Lock: config = QMBulletConfig::createLock(spec.bulletId, owner, atk, target); break;
            case QMBulletShape::Unlock:
                config = QMBulletConfig::createUnlock(spec.bulletId, owner, atk, angle + offset, spec.hitLimit);
                break;
            case QMBulletShape::NoHit: config = QMBulletConfig::createNoHit(spec.bulletId, owner, aimPoint); break;
        }
        // A missing config skips just this bullet; the remaining offsets are still tried.
        if (config == nullptr) continue;
        if (prepared != nullptr) {
            for (const QMBuffConfig& buff : *prepared) config->addBuffConfig(buff);
        } else {
            for (const QMSkillBuffDesc& buff : spec.buffs) config->addBuffConfig(buff.build(skill));
        }
        // 1 is the descriptor's default and leaves the config's own scale untouched.
        if (spec.scale != 1.0f) config->setBulletScale(spec.scale);
        if (spec.onHitArea) {
            auto place = areaAtBullet(skill, *spec.onHitArea);
            // onHit also receives the unit that was hit, which the area does not need, so this
            // wrapper drops it.
            config->onHit = [place](QMBaseBullet* bullet, QMUnit*) { place(bullet); };
        }
        if (spec.onDeadArea) config->onDead = areaAtBullet(skill, *spec.onDeadArea);
        // Comes last, so the config already holds its buffs, scale and callbacks when observers
        // receive it.
        requestBullet(config, from);
    }
    return true;
}

void QMSkillEffects::requestArea(QMAoeConfig* config, engine::Vec2 at) {
    // The payload is a local variable, so an observer must take what it needs during notify and
    // not keep the address.
    CreateAoePayload payload{config, at.x, at.y};
    ObserverCenter::getInstance()->notify(EVENT_CREATE_AOE, &payload);
}

void QMSkillEffects::requestBullet(QMBulletConfig* config, engine::Vec2 from) {
    CreateBulletPayload payload{config, from.x, from.y};
    ObserverCenter::getInstance()->notify(EVENT_CREATE_BULLET, &payload);
}

void QMSkillEffects::giveBuff(const QMBaseSkill& skill, QMUnit* unit, const QMBuffConfig& config) {
    if (unit == nullptr) return;
    // The skill's owner is passed as the buff's source; when no buff is created, the unit is left
    // as it was.
    if (QMBaseBuff* buff = QMBuffManager::getInstance()->createBuff(skill.getOwner(), config)) unit->addBuff(buff);
}

void QMSkillEffects::showHeal(QMUnit* unit) {
    engine::SkeletonAnimation* flash =
        SkeletonManager::getInstance()->createAnimation("spine/effect/aoe_5.json", "spine/effect/aoe_5.atlas");
    // The flash is only decoration, so a failed load ends here without an error.
    if (flash == nullptr) return;
    flash->setAnimation(0, "aoe_5", false);
    engine::SkeletonAnimation* node = flash;
    flash->setCompleteListener([node](engine::TrackEntry*) {
        // Removal is put off by a zero-delay timer, because removing the node inside its own
        // completion callback could destroy it while its animation is still being updated.
        node->scheduleOnce([node](float) { node->removeFromParent(); }, 0.0f, "remove");
    });
    unit->addChild(flash);
}
