#pragma once
// An area effect that strikes at each "e_aoe" event of its "aoe" animation and ends when the
// animation completes; one without a picture strikes on its first frame and goes on the next.

#include "Classes/Battle/Aoe/QMBaseAoe.h"

namespace AoeInstantState {
enum : int { Active = 1, Gone = 2 };
}

class QMAoeInstant : public QMBaseAoe {
public:
    static QMAoeInstant* create(const QMAoeConfig* config);
    using QMBaseAoe::init;
    bool init(const QMAoeConfig* config) override;
    bool Fsm_getNextState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;

    bool isDone() const { return m_done; }

private:
    bool m_done = false;
};
