#pragma once
// A melee enemy walks until it has a target, then strikes (its blow hits the ship directly).

#include "Classes/Battle/Controller/QMEnemyController.h"

namespace MeleeState {
enum : int { Move = 5, Attack = 6, ActiveSkill = 7 };
}

class QMMeleeEnemyController : public QMEnemyController {
public:
    static QMMeleeEnemyController* create() { return engine::makeAutoreleased<QMMeleeEnemyController>(); }
    bool init() override;
    bool Fsm_getNextState(int stateId) override;
    void Fsm_leaveCurState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;
    bool isMovingState() const override { return getCurStateId() == MeleeState::Move; }

private:
    bool choose();
};
