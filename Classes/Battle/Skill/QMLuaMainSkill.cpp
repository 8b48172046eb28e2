/*
 * Runs a main skill from payment to effect. active() pays, stores the aim and sets m_ready; onCast
 * later clears it, starts the animation and raises the cast look, and the animation's events come
 * back through onCastEvent to Fire. m_casting and m_startRaised record what is still raised, so
 * that onCastEvent and endCastLook each undo it only once.
 */
#include "Classes/Battle/Skill/QMLuaMainSkill.h"

#include "Classes/Battle/Skill/SkillType.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"

#include <cmath>

QMLuaMainSkill* QMLuaMainSkill::create(int id, QMUnit* owner) {
    return engine::makeAutoreleased<QMLuaMainSkill>(
        [id, owner](QMLuaMainSkill* skill) { return skill->init(id, owner); });
}

bool QMLuaMainSkill::init(int id, QMUnit* owner) {
    if (!QMBaseSkill::init(id, 1, owner)) return false;
    m_type = SkillType::Main;
    m_casting = false;
    const QMGameConfig* config = QMDataManager::getInstance()->m_GameConfig.get();
    // The first wait comes from the game config, not from the row; the row's cd applies from the
    // first payment on.
    m_cooldown = config != nullptr ? static_cast<float>(config->getInt32("MainSkillInitCd")) : 0.0f;
    m_targetPos = engine::Vec2();
    m_angle = 0.0f;
    m_targetUnit.reset();
    m_selectionMode = kSelectArea;
    m_selectionSize = engine::Size(100.0f, 100.0f);
    return true;
}

void QMLuaMainSkill::onBorn() {
    QMBaseSkill::onBorn();
    scheduleUpdate();
}

void QMLuaMainSkill::onDead() {
    QMBaseSkill::onDead();
    unscheduleUpdate();
}

void QMLuaMainSkill::update(float dt) {
    if (m_cooldown > 0.0f) m_cooldown = std::max(0.0f, m_cooldown - dt);
}

void QMLuaMainSkill::payAndArm() {
    getOwner()->unfreeze();
    QMGameState* state = QMGameState::getInstance();
    // Each side has its own energy pool, and a unit of another camp pays nothing. The balance is
    // not checked here, so it can drop below 0 if the caller didn't check it.
    if (getOwner()->getCamp() == UnitCamp::Player) {
        state->energy -= row().cost;
    } else if (getOwner()->getCamp() == UnitCamp::Opponent) {
        state->opponentEnergy -= row().cost;
    }
    m_cooldown = row().cd;
    m_ready = true;
}

void QMLuaMainSkill::active(engine::Vec2 point) {
    payAndArm();
    // The exact point (0, 0) counts as no aim and gives angle 0.
    if (point.x == 0.0f && point.y == 0.0f) {
        m_angle = 0.0f;
    } else {
        // The skill is a child node, so its parent's position is the starting point. From (100,
        // 100) to (200, 200), atan2 gives 0.7854, which times 57.29578 is 45 degrees.
        const engine::Vec2 from = getParent() != nullptr ? getParent()->getPosition() : getOwner()->getPosition();
        m_angle = static_cast<float>(std::atan2(point.y - from.y, point.x - from.x) * 57.29578);
    }
    m_targetPos = point;
    ObserverCenter::getInstance()->notify(EVENT_ACTIVE_MAIN_SKILL);
}

void QMLuaMainSkill::active(QMUnit* target) {
    payAndArm();
    // Only the unit is stored; the point and angle keep their earlier values.
    m_targetUnit = target;
    ObserverCenter::getInstance()->notify(EVENT_ACTIVE_MAIN_SKILL);
}

void QMLuaMainSkill::startCast(QMSkillCast::EventHandler handler) {
    playSkillSound();
    m_ready = false;
    QMSkillCast::play(this, handler);
}

void QMLuaMainSkill::beginCastLook() {
    QMUnit* owner = getOwner();
    owner->setSpineScale(kCastScale);
    m_casting = true;
    owner->addInvulnerable();
    owner->setZOrderOffset(kCastZOrderOffset);
    m_startRaised = true;
    ObserverCenter::getInstance()->notify(EVENT_HERO_MAIN_SKILL_START, owner);
}

void QMLuaMainSkill::endCastLook() {
    QMUnit* owner = getOwner();
    if (m_casting) {
        owner->reduceInvulnerable();
        m_casting = false;
    }
    owner->setSpineScale(1.0f);
    owner->setZOrderOffset(0.0f);
    if (m_startRaised) {
        m_startRaised = false;
        ObserverCenter::getInstance()->notify(EVENT_HERO_MAIN_SKILL_FIRE, owner);
    }
}

void QMLuaMainSkill::onCast() {
    QMBaseSkill::onCast();
    startCast([](QMBaseSkill* skill, const std::string& name) { static_cast<QMLuaMainSkill*>(skill)->onCastEvent(name); });
    beginCastLook();
}

void QMLuaMainSkill::onCastEvent(const std::string& name) {
    QMUnit* owner = getOwner();
    owner->setSpineScale(1.0f);
    onAnimationEvent(name);
    Fire();
    // An animation may carry several events. Each one fires, but only the first finds the flag
    // set, so the counter is lowered once.
    if (m_casting) {
        owner->reduceInvulnerable();
        m_casting = false;
    }
    owner->setZOrderOffset(0.0f);
    m_startRaised = false;
    ObserverCenter::getInstance()->notify(EVENT_HERO_MAIN_SKILL_FIRE, owner);
}

void QMLuaMainSkill::onSkillEnd() {
    QMBaseSkill::onSkillEnd();
    // After a normal event both flags are already clear, so this branch is passed over.
    if (m_casting || m_startRaised) {
        // Cut short before the effect: nothing may stay raised.
        QMSkillCast::stop(this);
        endCastLook();
    }
}

void QMLuaMainSkill::Fire() {}

QMUnit* QMLuaMainSkill::getTargetUnit() const { return m_targetUnit.get(); }
