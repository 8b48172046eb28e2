/*
 * Controls a shooter that advances to a stop line drawn once per unit and mixes walking and firing
 * on the way. m_timer carries the mode as well as the time: a positive value is time left, 0 means
 * the spell is over, and -1, set at the line, means no time limit. The entry step sets the timer,
 * the run step counts it down and Fsm_getNextState() reads it. A skill needs a target as well as
 * being ready.
 */
#include "Classes/Battle/Controller/QMRangeEnemyController.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Tools/Constant.h"

namespace {
float drawUnit() { return static_cast<float>(QMGameState::getInstance()->random.nextUnit()); }
} // namespace

bool QMRangeEnemyController::init() {
    if (!QMActionController::init()) return false;
    for (int state : {RangeState::Move, RangeState::Attack, RangeState::ActiveSkill, RangeState::Idle})
        addState(state, ActionState::Alive);
    return true;
}

void QMRangeEnemyController::setUnit(QMUnit* unit) {
    QMEnemyController::setUnit(unit);
    // A missing unit or state gives a range of 0, which puts the line on the floor value below.
    const float range = unit && unit->getState() ? unit->getState()->GetValue(StateType::AttackRange) : 0.0f;
    const float floor =
        Constant::ENEMY_AREA_LEFT + static_cast<float>(QMDataManager::getInstance()->m_DebugEnemyLineOne);
    // With a draw of 0.5 and a range of 600 the line lies 300 past the area's left edge; a floor
    // of 100 past the edge leaves that as it is, but would raise a draw of 0.1 from 60 to 100.
    m_stopLine = Constant::ENEMY_AREA_LEFT + drawUnit() * range;
    // Written as a negated comparison so that a line that is not a number also falls back to the
    // floor.
    if (!(m_stopLine > floor)) m_stopLine = floor;
}

bool QMRangeEnemyController::choose() {
    // Short of the line a target is attacked only about half the time: remainders 500 to 999
    // attack, 0 to 499 walk. The number is drawn only when there is a target, so a change to the
    // order of these tests also changes how many draws the battle's generator makes.
    if (hasTarget() && skillReady())
        changeState(RangeState::ActiveSkill);
    else if (!atLine())
        changeState(hasTarget() && QMGameState::getInstance()->random.next() % 1000 > 499 ? RangeState::Attack
                                                                                          : RangeState::Move);
    else
        changeState(hasTarget() ? RangeState::Attack : RangeState::Idle);
    return true;
}

bool QMRangeEnemyController::Fsm_getNextState(int stateId) {
    if (QMActionController::Fsm_getNextState(stateId)) return true;
    switch (stateId) {
        case ActionState::Act: return choose();
        case RangeState::Move:
            // A skill or the stop line ends the walk at once. Otherwise a target alone is not
            // enough: the walking time must have reached exactly 0 too.
            if (hasTarget() && skillReady())
                changeState(RangeState::ActiveSkill);
            else if (atLine())
                changeState(hasTarget() ? RangeState::Attack : RangeState::Idle);
            else if (m_timer != 0.0f || !hasTarget())
                return false;
            else
                changeState(RangeState::Attack);
            return true;
        case RangeState::Attack:
            if (busy()) return false;
            if (hasTarget() && skillReady())
                changeState(RangeState::ActiveSkill);
            else if (atLine() && !hasTarget())
                changeState(RangeState::Idle);
            else if (m_timer != 0.0f) {
                // Time is left, or the limit is -1. A target keeps the enemy firing; without one
                // it is surely short of the line, as the branch above took the other case, so it
                // walks on.
                if (hasTarget()) return false;
                changeState(RangeState::Move);
            } else {
                // The firing time is used up. At the line it stays, since a target must exist
                // there by now; short of it, it walks on even with a target.
                if (atLine()) return false;
                changeState(RangeState::Move);
            }
            return true;
        case RangeState::ActiveSkill: return busy() ? false : choose();
        case RangeState::Idle:
            if (hasTarget() && skillReady()) {
                changeState(RangeState::ActiveSkill);
                return true;
            }
            // A finished wait chooses afresh and a running one holds the enemy, target or not.
            // Only -1 falls through to the rules below, which react at once to a target or to
            // being short of the line.
            if (m_timer == 0.0f) return choose();
            if (m_timer > 0.0f) return false;
            if (hasTarget())
                changeState(RangeState::Attack);
            else if (!atLine())
                changeState(RangeState::Move);
            else
                return false;
            return true;
        default: return false;
    }
}

void QMRangeEnemyController::Fsm_leaveCurState(int stateId) {
    QMActionController::Fsm_leaveCurState(stateId);
    switch (stateId) {
        case RangeState::Move: leaveMove(); break;
        case RangeState::Attack: leaveAttack(); break;
        case RangeState::ActiveSkill: leaveActiveSkill(); break;
        default: break;
    }
}

void QMRangeEnemyController::Fsm_enterNextState(int stateId) {
    QMActionController::Fsm_enterNextState(stateId);
    switch (stateId) {
        case RangeState::Move:
            enterMove();
            // A draw of 0.5 gives 10 s of walking before a target may stop it.
            m_timer = 5.0f + 10.0f * drawUnit();
            break;
        case RangeState::Attack:
            // At the line firing has no time limit; short of it a draw of 0.5 gives 5.5 s.
            m_timer = atLine() ? -1.0f : 3.0f + 5.0f * drawUnit();
            enterAttack();
            break;
        case RangeState::ActiveSkill: enterActiveSkill(); break;
        case RangeState::Idle:
            enterIdle();
            m_timer = atLine() ? -1.0f : 1.0f + 2.0f * drawUnit();
            break;
        default: break;
    }
}

bool QMRangeEnemyController::Fsm_runCurState(int stateId, float dt) {
    if (QMActionController::Fsm_runCurState(stateId, dt)) return true;
    switch (stateId) {
        case RangeState::Move:
            countDown(dt);
            runMove(dt);
            break;
        case RangeState::Attack:
            countDown(dt);
            runAttack();
            break;
        case RangeState::Idle: countDown(dt); break;
        default: break;
    }
    return false;
}
