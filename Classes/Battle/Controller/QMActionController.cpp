/*
 * Moves a unit from birth through the acting states to its removal, by way of hooks that pick the
 * next state, leave the old one, enter the new one and run the current one. The beetle and hero
 * controllers call these versions first and stop when the picking or running hook returns true, so
 * the rules here outrank theirs. The birth and death animations report their end through listeners
 * that act on the unit. The unit has to be set before start.
 */
#include "Classes/Battle/Controller/QMActionController.h"

#include "Classes/Battle/Buff/QMBuffContainer.h"
#include "Classes/Battle/Collider/QMCollider.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "engine/skeleton/SkeletonAnimation.h"

bool QMActionController::init() {
    if (!Node::init()) return false;
    addState(ActionState::Birth);
    addState(ActionState::Alive);
    addState(ActionState::Death);
    addState(ActionState::Wait);
    addState(ActionState::Act, ActionState::Alive);
    return true;
}

void QMActionController::setUnit(QMUnit* unit) { m_unit = unit; }

void QMActionController::start() {
    m_started = true;
    startFsm(ActionState::Birth);
}

void QMActionController::update(float dt) {
    if (m_started) updateFsm(dt);
}

void QMActionController::reset() {
    // Only an acting unit is sent back to Act: a unit being born, waiting or dying keeps its
    // state, so an interrupt cannot restart its life (and call onDead a second time).
    if (isInState(ActionState::Alive)) changeState(ActionState::Act);
}

engine::SkeletonAnimation* QMActionController::skeleton() const {
    QMUnit* unit = m_unit.get();
    return unit ? unit->getSkeleton() : nullptr;
}

bool QMActionController::trackPlays(const char* name) const {
    engine::SkeletonAnimation* s = skeleton();
    const engine::TrackEntry* entry = s ? s->getCurrent(0) : nullptr;
    return entry != nullptr && entry->getAnimationName() == name;
}

void QMActionController::playIdle() {
    engine::SkeletonAnimation* s = skeleton();
    if (s == nullptr || trackPlays("idle")) return;
    s->setAnimation(0, "idle", true);
    s->setCompleteListener(nullptr);
}

// A unit without a unit state reads as 0 hit points, which the Birth and Alive rules answer with
// Death.
int QMActionController::hitPoints() const {
    QMUnit* unit = m_unit.get();
    return unit && unit->getState() ? unit->getState()->getCurHp() : 0;
}

bool QMActionController::Fsm_getNextState(int stateId) {
    QMUnit* unit = m_unit.get();
    if (unit == nullptr) return false;
    switch (stateId) {
        case ActionState::Birth:
            // Both are needed: a unit whose birth ends before the battle is active stays in Birth,
            // still invulnerable. As this test comes first, a born unit at 0 hit points goes to
            // Act and dies from there by the Alive rule.
            if (unit->isBirthDone() && unit->isActive()) {
                changeState(ActionState::Act);
                return true;
            }
            if (hitPoints() <= 0) {
                changeState(ActionState::Death);
                return true;
            }
            return false;
        case ActionState::Alive:
            // The stop wins over death: a unit at 0 hit points goes to Wait, which tests no hit
            // points, and can die only once the battle has put it back in Act.
            if (!unit->isActive()) {
                changeState(ActionState::Wait);
                return true;
            }
            if (hitPoints() <= 0) {
                changeState(ActionState::Death);
                return true;
            }
            return false;
        case ActionState::Wait:
            if (unit->isActive()) {
                changeState(ActionState::Act);
                return true;
            }
            return false;
        // True without a change of state makes the subclass skip its own rules, so no action is
        // picked during an interrupt.
        case ActionState::Act: return unit->getInterrupt() > 0;
        default: return false;
    }
}

void QMActionController::Fsm_leaveCurState(int stateId) {
    QMUnit* unit = m_unit.get();
    if (unit == nullptr) return;
    if (stateId == ActionState::Birth) {
        // Runs on the way to Death as well as to Act, and takes back the invulnerability added on
        // entry. The unit still has it during onBorn.
        unit->onBorn();
        unit->reduceInvulnerable();
    }
}

void QMActionController::Fsm_enterNextState(int stateId) {
    QMUnit* unit = m_unit.get();
    if (unit == nullptr) return;
    engine::SkeletonAnimation* s = skeleton();
    switch (stateId) {
        case ActionState::Birth:
            if (s != nullptr && s->findAnimation("birth") != nullptr) {
                s->setAnimation(0, "birth", false);
                // The listener can fire after the unit is gone, so it holds a handle instead of
                // the pointer.
                QMHandle<QMUnit> handle(unit);
                s->setCompleteListener([handle](engine::TrackEntry* entry) {
                    if (QMUnit* u = handle.get(); u && entry->getAnimationName() == "birth") u->setBirthDone(true);
                });
            } else {
                if (s != nullptr) {
                    s->setAnimation(0, "idle", true);
                    s->setCompleteListener(nullptr);
                }
                unit->setBirthDone(true);
            }
            unit->addInvulnerable();
            break;
        case ActionState::Death: {
            unit->onDead();
            QMHandle<QMUnit> handle(unit);
            if (s != nullptr) {
                s->setAnimation(0, "death", false);
                s->setCompleteListener([handle](engine::TrackEntry* entry) {
                    if (QMUnit* u = handle.get(); u && entry->getAnimationName() == "death") u->destroy();
                });
                // A paused or slowed skeleton would hold up the end of the death animation, and
                // destroy with it.
                s->resume();
                s->setTimeScale(1.0f);
            }
            for (QMCollider* collider : unit->getColliders()) collider->setEnabled(false);
            if (QMBuffContainer* buffs = unit->getBuffContainer()) buffs->onDead();
            // Without a skeleton nothing will complete: the unit goes at once.
            if (s == nullptr) unit->destroy();
            break;
        }
        case ActionState::Wait:
            if (s != nullptr && !trackPlays("idle")) {
                s->setAnimation(0, "idle", true);
                s->setCompleteListener(nullptr);
            }
            break;
        default: break;
    }
}

bool QMActionController::Fsm_runCurState(int stateId, float) {
    QMUnit* unit = m_unit.get();
    if (unit == nullptr) return true;
    // True for Alive keeps its child states from running while time is stopped.
    return stateId == ActionState::Alive && unit->getTimeStop() > 0;
}
