/*
 * Chooses and carries out a hero's actions: the main skill first, then the active skill, then the
 * normal attack, with Idle when there is no target. The picking hook reads readiness, target and
 * cooldown from the hero; the entry hook starts the cast or gets the attack ready, and the run
 * hook strikes each blow in Attack. A flag on the hero, read by busy(), marks a blow or cast under
 * way and is cleared whenever one of the three action states is left.
 */
#include "Classes/Battle/Controller/QMHeroController.h"

#include "Classes/Battle/AI/QMAI.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "engine/skeleton/SkeletonAnimation.h"

bool QMHeroController::init() {
    if (!QMActionController::init()) return false;
    // As children of Alive these states stay under its rules for a stopped battle and for death,
    // and pause during a time stop.
    for (int state : {HeroState::Idle, HeroState::Attack, HeroState::MainSkill, HeroState::ActiveSkill})
        addState(state, ActionState::Alive);
    return true;
}

void QMHeroController::setUnit(QMUnit* unit) {
    QMActionController::setUnit(unit);
    // Null for a unit that is not a hero; the questions then all answer false and the hooks below
    // do nothing of their own.
    m_hero = dynamic_cast<QMBaseHero*>(unit);
}

bool QMHeroController::mainReady() const {
    QMBaseHero* h = hero();
    return h && h->getMainSkill() && h->getMainSkill()->isActive();
}

bool QMHeroController::hasTarget() const {
    QMBaseHero* h = hero();
    return h && h->getAI() && h->getAI()->isHaveTarget();
}

bool QMHeroController::skillReady() const {
    QMBaseHero* h = hero();
    return h && h->checkActiveSkill();
}

bool QMHeroController::cooled() const {
    QMBaseHero* h = hero();
    return h && h->getCooldown() <= 0.0f;
}

bool QMHeroController::busy() const {
    QMBaseHero* h = hero();
    return h && h->getNormalAttacking();
}

bool QMHeroController::Fsm_getNextState(int stateId) {
    // True means that a shared rule has already decided, or that an interrupt holds Act. Picking
    // an action after that would override it.
    if (QMActionController::Fsm_getNextState(stateId)) return true;
    if (hero() == nullptr) return false;
    switch (stateId) {
        case ActionState::Act:
        case HeroState::Idle:
            // The same choice from both; without a target Act goes to Idle, Idle stays.
            if (mainReady())
                go(HeroState::MainSkill);
            else if (!hasTarget()) {
                if (stateId == HeroState::Idle) return false;
                go(HeroState::Idle);
            } else if (skillReady())
                go(HeroState::ActiveSkill);
            else if (cooled())
                go(HeroState::Attack);
            else
                return false;
            return true;
        case HeroState::Attack:
            // Tested before busy(), so a ready main skill breaks off a blow in progress. The
            // active skill has to wait for the blow to end.
            if (mainReady())
                go(HeroState::MainSkill);
            else if (busy())
                return false;
            else if (!hasTarget())
                go(HeroState::Idle);
            else if (skillReady())
                go(HeroState::ActiveSkill);
            else
                return false;
            return true;
        case HeroState::MainSkill:
            // The main skill is the one action these rules do not cut short: busy() comes first.
            // Attack may be entered before the cooldown is over, as the run hook waits for it
            // there.
            if (busy()) return false;
            if (hasTarget())
                go(skillReady() ? HeroState::ActiveSkill : HeroState::Attack);
            else
                go(HeroState::Idle);
            return true;
        case HeroState::ActiveSkill:
            // As in Attack, a ready main skill cuts the active skill short.
            if (mainReady())
                go(HeroState::MainSkill);
            else if (busy())
                return false;
            else if (hasTarget() && skillReady())
                go(HeroState::ActiveSkill);
            else
                go(HeroState::Idle);
            return true;
        default: return false;
    }
}

void QMHeroController::Fsm_leaveCurState(int stateId) {
    QMActionController::Fsm_leaveCurState(stateId);
    QMBaseHero* h = hero();
    if (h == nullptr) return;
    switch (stateId) {
        case HeroState::Attack:
            // The flag is cleared here because a blow broken off by the main skill or an interrupt
            // may not reach its own end. Left set, it would make the next Attack wait for a blow
            // that is not running.
            h->setNormalAttacking(false);
            if (engine::SkeletonAnimation* s = skeleton()) s->setTimeScale(1.0f);
            break;
        case HeroState::MainSkill:
            h->setNormalAttacking(false);
            // Tells the skill of its end on every way out, also when an interrupt or death breaks
            // off the cast.
            if (QMLuaMainSkill* main = h->getMainSkill()) main->onSkillEnd();
            break;
        case HeroState::ActiveSkill:
            h->setNormalAttacking(false);
            if (QMBaseSkill* skill = h->getActiveSkill()) skill->onSkillEnd();
            break;
        default: break;
    }
}

void QMHeroController::Fsm_enterNextState(int stateId) {
    QMActionController::Fsm_enterNextState(stateId);
    QMBaseHero* h = hero();
    if (h == nullptr) return;
    engine::SkeletonAnimation* s = skeleton();
    switch (stateId) {
        case HeroState::Idle: playIdle(); break;
        case HeroState::Attack:
            if (s != nullptr) {
                if (!trackPlays("idle")) s->setAnimation(0, "idle", true);
                h->listenToAttack();
            }
            // Scales the skeleton to the attack speed for this state; leaving it sets the scale
            // back to 1.
            h->setSpineSpeedByAtkSpeed();
            break;
        case HeroState::MainSkill:
            if (QMLuaMainSkill* main = h->getMainSkill()) main->onCast();
            h->listenToCastEnd(h->getMainSkill());
            // From here busy() is true, which keeps the hero in MainSkill until the cast is over.
            h->setNormalAttacking(true);
            break;
        case HeroState::ActiveSkill:
            if (QMBaseSkill* skill = h->getActiveSkill()) skill->onCast();
            h->listenToCastEnd(h->getActiveSkill());
            h->setNormalAttacking(true);
            break;
        default: break;
    }
}

bool QMHeroController::Fsm_runCurState(int stateId, float dt) {
    if (QMActionController::Fsm_runCurState(stateId, dt)) return true;
    QMBaseHero* h = hero();
    // A blow starts only when the last one is finished and the cooldown has run out, so an
    // interval shorter than the animation does not cut the animation off.
    if (h == nullptr || stateId != HeroState::Attack || busy() || !cooled()) return false;
    // An interval of 0 or less adds nothing: the cooldown stays at or below 0 and only busy()
    // separates the blows.
    const float interval = h->getState()->GetValue(StateType::AttackInterval);
    // A leftover below 0 carries over, so the average rate holds whatever the frame length.
    h->setCooldown(h->getCooldown() + (interval > 0.0f ? interval : 0.0f));
    if (engine::SkeletonAnimation* s = skeleton()) {
        s->setAnimation(0, "atk", false);
        // Queued to follow the blow, so the hero returns to idle while the cooldown runs.
        s->addAnimation(0, "idle", true);
        h->setNormalAttacking(true);
    } else {
        // No animation to wait for: the blow lands at once.
        h->fireFunc();
    }
    return false;
}
