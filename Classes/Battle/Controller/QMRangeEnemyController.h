#pragma once
// A ranged enemy walks to a random stop line and fires from there; short of the line it
// wanders, with random walking, attacking and idle times (drawn from the battle's generator).

#include "Classes/Battle/Controller/QMEnemyController.h"

namespace RangeState {
enum : int { Move = 5, Attack = 6, ActiveSkill = 7, Idle = 8 };
}

class QMRangeEnemyController : public QMEnemyController {
public:
    static QMRangeEnemyController* create() { return engine::makeAutoreleased<QMRangeEnemyController>(); }
    bool init() override;
    // Also picks the stop line: L + u x range, at least L + the first enemy-area line.
    void setUnit(QMUnit* unit) override;
    bool Fsm_getNextState(int stateId) override;
    void Fsm_leaveCurState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;
    bool isMovingState() const override { return getCurStateId() == RangeState::Move; }

    float getStopLine() const { return m_stopLine; }

private:
    float m_stopLine = 0.0f;

    bool atLine() const { return x() <= m_stopLine; }
    bool choose();
};
