/*
 * Moves an effect through Start, Loop, End and Gone. m_stepDone closes Start and End, raised by
 * the animation's completion or at once when that animation does not exist; m_remaining closes
 * Loop. The opening strike is made on entering Loop, the later ones by Fsm_runCurState as time
 * passes.
 */
#include "Classes/Battle/Aoe/QMAoeInterval.h"

#include "Classes/Battle/Aoe/QMAoeConfig.h"
#include "engine/skeleton/SkeletonAnimation.h"

QMAoeInterval* QMAoeInterval::create(const QMAoeConfig* config) {
    return engine::makeAutoreleased<QMAoeInterval>([config](QMAoeInterval* a) { return a->init(config); });
}

bool QMAoeInterval::init(const QMAoeConfig* config) {
    if (!QMBaseAoe::init(config)) return false;
    if (m_skeleton != nullptr) {
        QMHandle<QMAoeInterval> self(this);
        m_skeleton->setCompleteListener([self](engine::TrackEntry* entry) {
            QMAoeInterval* aoe = self.get();
            // The looping "aoe" animation also completes, once per round, and is ignored here so
            // that it does not pass for a finished step.
            if (aoe && (entry->getAnimationName() == "start" || entry->getAnimationName() == "end"))
                aoe->m_stepDone = true;
        });
    }
    m_remaining = config->duration;
    m_interval = config->interval;
    m_elapsed = 0.0f;
    scheduleUpdate();
    for (int state : {AoeIntervalState::Start, AoeIntervalState::Loop, AoeIntervalState::End, AoeIntervalState::Gone})
        addState(state);
    startFsm(AoeIntervalState::Start);
    return true;
}

bool QMAoeInterval::hasAnimation(const char* name) const {
    return m_skeleton != nullptr && m_skeleton->findAnimation(name) != nullptr;
}

bool QMAoeInterval::Fsm_getNextState(int stateId) {
    int next = -1;
    if (stateId == AoeIntervalState::Start && m_stepDone) next = AoeIntervalState::Loop;
    // The exact comparison with 0 works because Fsm_runCurState sets the remaining time to exactly
    // 0 when it runs out.
    if (stateId == AoeIntervalState::Loop && m_remaining == 0.0f) next = AoeIntervalState::End;
    if (stateId == AoeIntervalState::End && m_stepDone) next = AoeIntervalState::Gone;
    if (next < 0) return false;
    changeState(next);
    return true;
}

void QMAoeInterval::Fsm_enterNextState(int stateId) {
    switch (stateId) {
        case AoeIntervalState::Start:
            if (hasAnimation("start"))
                m_skeleton->setAnimation(0, "start", false);
            else
                m_stepDone = true;
            break;
        case AoeIntervalState::Loop:
            if (hasAnimation("aoe")) m_skeleton->setAnimation(0, "aoe", true);
            aoeActive();
            break;
        case AoeIntervalState::End:
            if (hasAnimation("end")) {
                // The flag is still true from Start; without this reset End would be left before
                // its animation had played.
                m_stepDone = false;
                m_skeleton->setAnimation(0, "end", false);
            } else {
                m_stepDone = true;
            }
            break;
        case AoeIntervalState::Gone: destroy(); break;
        default: break;
    }
}

bool QMAoeInterval::Fsm_runCurState(int stateId, float dt) {
    if (stateId != AoeIntervalState::Loop || m_remaining <= 0.0f) return false;
    m_remaining -= dt;
    // Time running out is handled before the interval, so no strike falls on the very end. With
    // duration 3, interval 1 and steps of 0.5, strikes come at 0, 1 and 2, and the step reaching 3
    // only closes the loop.
    if (m_remaining <= 0.0f) {
        m_remaining = 0.0f;
        return false;
    }
    m_elapsed += dt;
    if (m_elapsed >= m_interval) {
        // The surplus is carried over to keep the rhythm: with an interval of 1, an elapsed 1.2
        // leaves 0.2, so the next strike is due after 0.8. One call strikes at most once.
        m_elapsed -= m_interval;
        aoeActive();
    }
    return false;
}
