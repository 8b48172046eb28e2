/*
 * Runs a strike as a two-state machine, Active then Gone. With a skeleton, the listeners set in
 * init do the work: events strike and completion raises m_done. Without one, Fsm_runCurState
 * strikes and raises m_done itself. Either way Fsm_getNextState sees the flag and moves to Gone,
 * where the effect is destroyed.
 */
#include "Classes/Battle/Aoe/QMAoeInstant.h"

#include "engine/skeleton/SkeletonAnimation.h"

QMAoeInstant* QMAoeInstant::create(const QMAoeConfig* config) {
    return engine::makeAutoreleased<QMAoeInstant>([config](QMAoeInstant* a) { return a->init(config); });
}

bool QMAoeInstant::init(const QMAoeConfig* config) {
    if (!QMBaseAoe::init(config)) return false;
    if (m_skeleton != nullptr) {
        // The callbacks hold a handle instead of a plain pointer, so one that arrives after the
        // effect is gone does nothing.
        QMHandle<QMAoeInstant> self(this);
        m_skeleton->setEventListener([self](engine::TrackEntry*, const engine::SkeletonEvent& event) {
            if (QMAoeInstant* aoe = self.get(); aoe && event.name() == "e_aoe") aoe->aoeActive();
        });
        m_skeleton->setCompleteListener([self](engine::TrackEntry*) {
            if (QMAoeInstant* aoe = self.get()) aoe->m_done = true;
        });
    }
    scheduleUpdate();
    addState(AoeInstantState::Active);
    addState(AoeInstantState::Gone);
    // Comes after the listeners and both states are in place, because entering Active starts the
    // animation they serve.
    startFsm(AoeInstantState::Active);
    return true;
}

bool QMAoeInstant::Fsm_getNextState(int stateId) {
    if (stateId != AoeInstantState::Active || !m_done) return false;
    changeState(AoeInstantState::Gone);
    return true;
}

void QMAoeInstant::Fsm_enterNextState(int stateId) {
    if (stateId == AoeInstantState::Active && m_skeleton != nullptr) m_skeleton->setAnimation(0, "aoe", false);
    if (stateId == AoeInstantState::Gone) destroy();
}

bool QMAoeInstant::Fsm_runCurState(int stateId, float) {
    if (stateId == AoeInstantState::Active && m_skeleton == nullptr && !m_done) {
        aoeActive();
        m_done = true;
    }
    return false;
}
