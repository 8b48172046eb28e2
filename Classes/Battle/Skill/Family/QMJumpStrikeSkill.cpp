/*
 * Runs a jump strike from animation events: the cast picks a target and its position, and later
 * events move the owner out, strike and bring it back. The landing point is fixed at the cast,
 * while the target is looked up and checked again at the strike. The end of the skill repeats the
 * return when the owner is still away.
 */
#include "Classes/Battle/Skill/Family/QMJumpStrikeSkill.h"

#include "Classes/Battle/Skill/Family/QMSkillDamage.h"
#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Foundation/Tools/Constant.h"

bool QMJumpStrikeSkill::initStrike(int id, QMUnit* owner, const Descriptor& descriptor) {
    if (!QMLuaSubSkill::init(id, owner)) return false;
    strike_ = &descriptor;
    target_.reset();
    point_ = engine::Vec2();
    return true;
}

void QMJumpStrikeSkill::chooseTarget() {
    QMUnit* owner = getOwner();
    const QMUnitState* stats = owner->getState();
    const float left = Constant::ENEMY_AREA_LEFT;
    // Both bounds are strict: with a range of 100 to 500, a unit at exactly left + 100 is passed
    // over.
    const float nearEdge = left + stats->GetValue(StateType::AttackRangeMin);
    const float farEdge = left + stats->GetValue(StateType::AttackRange);
    const bool pve = QMSkillUnits::isPve();
    QMUnit* best = nullptr;
    for (QMUnit* unit : QMSkillUnits::opponents(owner, true)) {
        const float x = unit->getPosition().x;
        if (pve && !(x > nearEdge && x < farEdge)) continue;
        if (strike_->pick == Pick::Nearest) {
            // The strict comparison keeps the earlier unit of the list when two are equally near.
            if (best == nullptr || x < best->getPosition().x) best = unit;
        } else {
            const int hp = unit->getState()->getCurHp();
            // Units without hit points are never chosen here, so the result can be none even with
            // opponents listed.
            if (hp > 0 && (best == nullptr || hp > best->getState()->getCurHp())) best = unit;
        }
    }
    target_ = best;
    point_ = best != nullptr ? best->getPosition() : owner->getPosition();
}

void QMJumpStrikeSkill::onCast() {
    startCast([](QMBaseSkill* skill, const std::string& name) {
        static_cast<QMJumpStrikeSkill*>(skill)->onStrikeEvent(name);
    });
    chooseTarget();
}

void QMJumpStrikeSkill::onStrikeEvent(const std::string& name) {
    if (name == "e_blink1") {
        getOwner()->setZOrderOffset(1.0f);
        go();
    } else if (name == "e_atk") {
        restartCooldown();
        Fire();
    } else if (name == "e_blink2") {
        getOwner()->setZOrderOffset(0.0f);
        back();
    }
}

void QMJumpStrikeSkill::go() { jump_.leave(getOwner(), point_, true); }

void QMJumpStrikeSkill::back() { jump_.comeBack(getOwner(), QMSkillUnits::gridPosition(getOwner())); }

void QMJumpStrikeSkill::Fire() {
    if (strike_->area) {
        const QMSkillAreaDesc& area = *strike_->area;
        QMSkillEffects::placeArea(*this, area, point_ + engine::Vec2(0.0f, area.offsetY.of(*this)));
        return;
    }
    QMUnit* target = target_.get();
    // The target may have become unattackable since the cast; the strike then does nothing, though
    // e_atk has already restarted the cooldown.
    if (target == nullptr || !target->ifBeAttackAble()) return;
    QMAtkValue atk = QMSkillDamage::standard().record(*this);
    target->beHurt(atk, getOwner());
}

void QMJumpStrikeSkill::onSkillEnd() {
    jump_.reveal(getOwner());
    // Still away means e_blink2 did not bring the owner back, so its two steps are done here
    // before the base class ends the skill.
    if (jump_.isAway()) {
        getOwner()->setZOrderOffset(0.0f);
        back();
    }
    QMLuaSubSkill::onSkillEnd();
}

QMUnit* QMJumpStrikeSkill::getTargetUnit() const { return target_.get(); }
