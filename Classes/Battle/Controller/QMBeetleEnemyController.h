#pragma once
// A beetle walks, burrows once when it comes near (x <= 1100), crosses underground where
// nothing can touch or pick it, surfaces at x <= 600 and fights in front of the ship (its
// blow hits the ship directly).

#include "Classes/Battle/Controller/QMEnemyController.h"

namespace BeetleState {
enum : int { Move = 5, DigIn = 6, DigOut = 7, Underground = 8, Attack = 9, ActiveSkill = 10 };
}

class QMBeetleEnemyController : public QMEnemyController {
public:
    static constexpr float kDigInX = 1100.0f;
    static constexpr float kDigOutX = 600.0f;
    static QMBeetleEnemyController* create() { return engine::makeAutoreleased<QMBeetleEnemyController>(); }
    bool init() override;
    bool Fsm_getNextState(int stateId) override;
    void Fsm_leaveCurState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;
    bool isMovingState() const override {
        return getCurStateId() == BeetleState::Move || getCurStateId() == BeetleState::Underground;
    }

    bool isDugIn() const { return m_dugIn; }
    bool isDugOut() const { return m_dugOut; }

private:
    bool m_dugOut = false;
    bool m_dugIn = false;

    // Target: cast or attack; else dig in once near; else walk (or stay walking).
    bool walkChoice(bool walking);
    void onDigComplete(const std::string& animation);
};
