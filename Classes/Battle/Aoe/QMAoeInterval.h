#pragma once
// An area effect that strikes when its loop begins and then once per interval while its
// duration lasts, between an optional "start" and an optional "end" animation. A duration
// of 0 gives the opening strike only.

#include "Classes/Battle/Aoe/QMBaseAoe.h"

namespace AoeIntervalState {
enum : int { Start = 1, Loop = 2, End = 3, Gone = 4 };
}

class QMAoeInterval : public QMBaseAoe {
public:
    static QMAoeInterval* create(const QMAoeConfig* config);
    using QMBaseAoe::init;
    bool init(const QMAoeConfig* config) override;
    bool Fsm_getNextState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;

    float getRemaining() const { return m_remaining; }

private:
    float m_elapsed = 0.0f;
    float m_remaining = 0.0f;
    float m_interval = 0.0f;
    bool m_stepDone = false;

    bool hasAnimation(const char* name) const;
};
