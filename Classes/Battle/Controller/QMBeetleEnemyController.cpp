/*
 * Picks between walking, burrowing and fighting from the beetle's x, its target and two flags set
 * when the dig animations complete. The usual path is Move, DigIn, Underground, DigOut and then
 * Attack or ActiveSkill, though a target met before the burrow leads straight to the fight. The
 * picking hook only chooses; the entry hook starts the animation whose end, or the run hook the
 * movement whose x, lets the next choice through.
 */
#include "Classes/Battle/Controller/QMBeetleEnemyController.h"

#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "engine/skeleton/SkeletonAnimation.h"

bool QMBeetleEnemyController::init() {
    if (!QMActionController::init()) return false;
    for (int state : {BeetleState::Move, BeetleState::DigIn, BeetleState::DigOut, BeetleState::Underground,
                      BeetleState::Attack, BeetleState::ActiveSkill})
        addState(state, ActionState::Alive);
    return true;
}

bool QMBeetleEnemyController::walkChoice(bool walking) {
    // A target comes before the burrow, so a beetle at x 1000 that has one fights on the surface.
    // Without a target, x 1101 keeps it walking and x 1100 sends it into DigIn. The result tells
    // whether a change was asked for: false only when it already walks and should go on.
    if (hasTarget())
        changeState(skillReady() ? BeetleState::ActiveSkill : BeetleState::Attack);
    else if (!m_dugIn && x() <= kDigInX)
        changeState(BeetleState::DigIn);
    else if (!walking)
        changeState(BeetleState::Move);
    else
        return false;
    return true;
}

bool QMBeetleEnemyController::Fsm_getNextState(int stateId) {
    if (QMActionController::Fsm_getNextState(stateId)) return true;
    switch (stateId) {
        case ActionState::Act: return walkChoice(false);
        case BeetleState::Move: return walkChoice(true);
        case BeetleState::DigIn:
            // The flag is set at the end of the dig animation and not cleared again. A DigIn cut
            // short before that leaves it false, so the beetle can start the dig anew.
            if (!m_dugIn) return false;
            changeState(BeetleState::Underground);
            return true;
        case BeetleState::Underground:
            // Targets are not looked at here: the beetle travels on until x is 600 or less, even
            // if one is in reach.
            if (x() > kDigOutX) return false;
            changeState(BeetleState::DigOut);
            return true;
        case BeetleState::DigOut:
            if (!m_dugOut) return false;
            if (hasTarget())
                changeState(skillReady() ? BeetleState::ActiveSkill : BeetleState::Attack);
            else
                changeState(BeetleState::Move);
            return true;
        case BeetleState::Attack:
            // A blow or cast under way is finished first, even when the target is already gone.
            if (busy()) return false;
            if (hasTarget()) {
                if (!skillReady()) return false;
                changeState(BeetleState::ActiveSkill);
            } else {
                changeState(BeetleState::Move);
            }
            return true;
        case BeetleState::ActiveSkill:
            if (busy()) return false;
            if (hasTarget())
                changeState(skillReady() ? BeetleState::ActiveSkill : BeetleState::Attack);
            else
                changeState(BeetleState::Move);
            return true;
        default: return false;
    }
}

// Matches the name, so the end of some other animation sets neither flag.
void QMBeetleEnemyController::onDigComplete(const std::string& animation) {
    if (animation == "d1") m_dugIn = true;
    if (animation == "d2") m_dugOut = true;
}

void QMBeetleEnemyController::Fsm_leaveCurState(int stateId) {
    QMActionController::Fsm_leaveCurState(stateId);
    switch (stateId) {
        case BeetleState::Move: leaveMove(); break;
        case BeetleState::Attack: leaveAttack(); break;
        case BeetleState::ActiveSkill: leaveActiveSkill(); break;
        case BeetleState::Underground:
            // Undoes the addDisappear of the entry on whatever way the state is left, be it
            // DigOut, Death, Wait or an interrupt. Without it the beetle would stay hidden.
            if (QMBaseEnemy* e = enemy()) e->reduceDisappear();
            if (engine::SkeletonAnimation* s = skeleton()) s->setTimeScale(1.0f);
            break;
        default: break;
    }
}

void QMBeetleEnemyController::Fsm_enterNextState(int stateId) {
    QMActionController::Fsm_enterNextState(stateId);
    engine::SkeletonAnimation* s = skeleton();
    switch (stateId) {
        case BeetleState::Move: enterMove(); break;
        case BeetleState::Attack: enterAttack(); break;
        case BeetleState::ActiveSkill: enterActiveSkill(); break;
        case BeetleState::DigIn:
        case BeetleState::DigOut: {
            const char* animation = stateId == BeetleState::DigIn ? "d1" : "d2";
            // With no animation to wait for, the flag is set at once and the next check of the
            // rules moves on.
            if (s == nullptr) {
                onDigComplete(animation);
                break;
            }
            // The dig runs at normal speed, not at a rate left over from walking or attacking.
            s->setTimeScale(1.0f);
            s->setAnimation(0, animation, false);
            // The listener may outlive the controller, so it goes through a handle.
            QMHandle<QMBeetleEnemyController> self(this);
            s->setCompleteListener([self](engine::TrackEntry* entry) {
                if (QMBeetleEnemyController* controller = self.get())
                    controller->onDigComplete(entry->getAnimationName());
            });
            s->setEventListener(nullptr);
            break;
        }
        case BeetleState::Underground:
            if (QMBaseEnemy* e = enemy()) {
                e->addDisappear();
                if (s != nullptr) {
                    s->setAnimation(0, "move2", true);
                    s->setCompleteListener(nullptr);
                    s->setEventListener(nullptr);
                }
                e->setSpineSpeedByMoveSpeed();
            }
            break;
        default: break;
    }
}

bool QMBeetleEnemyController::Fsm_runCurState(int stateId, float dt) {
    if (QMActionController::Fsm_runCurState(stateId, dt)) return true;
    switch (stateId) {
        case BeetleState::Move:
        // Movement goes on below ground; it is what brings x down to the surfacing limit.
        case BeetleState::Underground: runMove(dt); break;
        case BeetleState::Attack: runAttack(); break;
        default: break;
    }
    return false;
}
