#pragma once
// A plant is rooted: it never moves (and is immune to knock-back). One that finds no target
// at first waits 3 s in Idle once; afterwards it leaves Idle as soon as it has a target.

#include "Classes/Battle/Controller/QMEnemyController.h"

namespace PlantState {
enum : int { Attack = 5, ActiveSkill = 6, Idle = 7 };
}

class QMPlantEnemyController : public QMEnemyController {
public:
    static constexpr float kFirstWait = 3.0f;
    static QMPlantEnemyController* create() { return engine::makeAutoreleased<QMPlantEnemyController>(); }
    bool init() override;
    bool Fsm_getNextState(int stateId) override;
    void Fsm_leaveCurState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;

private:
    bool choose();
};
