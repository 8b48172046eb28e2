/*
 * Runs a rooted enemy that attacks, casts or idles and has no walking state. The base rules answer
 * each query first, and a target is then needed for both the attack and the skill. The timer set
 * in init() delays only the way out of Idle, where it is also counted down.
 */
#include "Classes/Battle/Controller/QMPlantEnemyController.h"

#include "engine/skeleton/SkeletonAnimation.h"

bool QMPlantEnemyController::init() {
    if (!QMActionController::init()) return false;
    for (int state : {PlantState::Attack, PlantState::ActiveSkill, PlantState::Idle})
        addState(state, ActionState::Alive);
    // Set once here and not set again by this class, so after it has run out in Idle later idle
    // spells have no wait of their own.
    m_timer = kFirstWait;
    return true;
}

bool QMPlantEnemyController::choose() {
    // The target is tested first: a ready skill alone does not start a cast, and a plant without a
    // target goes to Idle.
    if (hasTarget())
        changeState(skillReady() ? PlantState::ActiveSkill : PlantState::Attack);
    else
        changeState(PlantState::Idle);
    return true;
}

bool QMPlantEnemyController::Fsm_getNextState(int stateId) {
    if (QMActionController::Fsm_getNextState(stateId)) return true;
    switch (stateId) {
        case ActionState::Act: return choose();
        case PlantState::Attack:
            if (busy()) return false;
            if (!hasTarget())
                changeState(PlantState::Idle);
            else if (skillReady())
                changeState(PlantState::ActiveSkill);
            else
                return false;
            return true;
        case PlantState::ActiveSkill: return busy() ? false : choose();
        case PlantState::Idle:
            // Both conditions must hold. With 1 s left a target in reach is still ignored, and so
            // is a ready skill. The exact comparison needs countDown() to end on 0 itself, not on
            // a small remainder.
            if (m_timer != 0.0f || !hasTarget()) return false;
            changeState(skillReady() ? PlantState::ActiveSkill : PlantState::Attack);
            return true;
        default: return false;
    }
}

void QMPlantEnemyController::Fsm_leaveCurState(int stateId) {
    QMActionController::Fsm_leaveCurState(stateId);
    if (stateId == PlantState::Attack) leaveAttack();
    if (stateId == PlantState::ActiveSkill) leaveActiveSkill();
}

void QMPlantEnemyController::Fsm_enterNextState(int stateId) {
    QMActionController::Fsm_enterNextState(stateId);
    switch (stateId) {
        case PlantState::Attack: enterAttack(true); break;
        case PlantState::ActiveSkill: enterActiveSkill(); break;
        case PlantState::Idle:
            enterIdle();
            // Idle plays at normal speed, whatever time scale an earlier state left on the
            // skeleton.
            if (engine::SkeletonAnimation* s = skeleton()) s->setTimeScale(1.0f);
            break;
        default: break;
    }
}

bool QMPlantEnemyController::Fsm_runCurState(int stateId, float dt) {
    if (QMActionController::Fsm_runCurState(stateId, dt)) return true;
    if (stateId == PlantState::Attack) runAttack();
    if (stateId == PlantState::Idle) countDown(dt);
    return false;
}
