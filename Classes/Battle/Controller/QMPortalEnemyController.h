#pragma once
// A portal enemy walks, opens a portal near the field (x <= 1160) while it chants for 6 s,
// teleports forward to x = 560 (untouchable until its "tran" animation ends) and then
// fights. It teleports once; one that finds a target first simply fights.

#include "Classes/Battle/Controller/QMEnemyController.h"

namespace PortalState {
enum : int { Move = 5, Chant = 6, Teleport = 7, Attack = 8, ActiveSkill = 9, Hold = 10 };
}

class QMPortalEnemyController : public QMEnemyController {
public:
    static constexpr float kChantSeconds = 6.0f;
    static constexpr const char* kPortalName = "portal";
    static QMPortalEnemyController* create() { return engine::makeAutoreleased<QMPortalEnemyController>(); }
    bool init() override;
    bool Fsm_getNextState(int stateId) override;
    void Fsm_leaveCurState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;
    bool isMovingState() const override { return getCurStateId() == PortalState::Move; }

    bool isTeleported() const { return m_teleported; }
    bool isPortalOpen() const { return m_portalOpen; }

private:
    bool m_teleported = false;
    bool m_portalOpen = false;

    bool nearBorder() const;
    // Cast, attack, hold at the border or walk; false when that is where it already is.
    bool fightChoice(int current);
    void openPortal();
};
