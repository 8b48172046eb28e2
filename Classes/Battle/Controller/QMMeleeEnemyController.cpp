/*
 * Drives an enemy that closes in and strikes, with three states of its own registered under Alive.
 * A query for the next state goes to the base rules first; only if they make no change do the
 * local ones choose, and they prefer a ready skill, then an attack on a target, then walking.
 * Leaving, entering and running a state likewise call the base before the helper for that state.
 */
#include "Classes/Battle/Controller/QMMeleeEnemyController.h"

bool QMMeleeEnemyController::init() {
    if (!QMActionController::init()) return false;
    for (int state : {MeleeState::Move, MeleeState::Attack, MeleeState::ActiveSkill})
        addState(state, ActionState::Alive);
    return true;
}

bool QMMeleeEnemyController::choose() {
    // The skill is tested before the target, so a ready skill is cast here even when hasTarget()
    // is false.
    if (skillReady())
        changeState(MeleeState::ActiveSkill);
    else
        changeState(hasTarget() ? MeleeState::Attack : MeleeState::Move);
    return true;
}

bool QMMeleeEnemyController::Fsm_getNextState(int stateId) {
    if (QMActionController::Fsm_getNextState(stateId)) return true;
    switch (stateId) {
        case ActionState::Act: return choose();
        case MeleeState::Move:
            if (skillReady())
                changeState(MeleeState::ActiveSkill);
            else if (hasTarget())
                changeState(MeleeState::Attack);
            else
                return false;
            return true;
        case MeleeState::Attack:
            // A busy attack holds back a ready skill too; until it is done, only the base rules
            // above can take the enemy out of this state.
            if (busy()) return false;
            if (skillReady())
                changeState(MeleeState::ActiveSkill);
            else if (!hasTarget())
                changeState(MeleeState::Move);
            else
                return false;
            return true;
        // choose() makes a change each time it is called, so a skill that is ready again re-enters
        // ActiveSkill instead of staying in it.
        case MeleeState::ActiveSkill: return busy() ? false : choose();
        default: return false;
    }
}

void QMMeleeEnemyController::Fsm_leaveCurState(int stateId) {
    QMActionController::Fsm_leaveCurState(stateId);
    switch (stateId) {
        case MeleeState::Move: leaveMove(); break;
        case MeleeState::Attack: leaveAttack(); break;
        case MeleeState::ActiveSkill: leaveActiveSkill(); break;
        default: break;
    }
}

void QMMeleeEnemyController::Fsm_enterNextState(int stateId) {
    QMActionController::Fsm_enterNextState(stateId);
    switch (stateId) {
        case MeleeState::Move: enterMove(); break;
        case MeleeState::Attack: enterAttack(); break;
        case MeleeState::ActiveSkill: enterActiveSkill(); break;
        default: break;
    }
}

bool QMMeleeEnemyController::Fsm_runCurState(int stateId, float dt) {
    if (QMActionController::Fsm_runCurState(stateId, dt)) return true;
    if (stateId == MeleeState::Move) runMove(dt);
    if (stateId == MeleeState::Attack) runAttack();
    return false;
}
