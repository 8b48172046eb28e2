#pragma once
// The phases of one arena or tower fight. It waits in Prepare for the start
// event 0 (pushed by the arena start reply 33, or by the preparation menu for a
// tower floor), sets the fight clock and brings in the player's team (2.3 s),
// then the opponent's (1.5 s), grows both sides' energy, decides the result and
// hands each step to its scene. A child of the PvP scene, which runs its update
// first in every frame; both teams live in the battle state's hero list, told
// apart by camp.
//
// The result: a side with no unit alive is eliminated (both at once is a
// defeat). When the clock runs out, the side with the higher share of its summed
// maximum HP left wins, the player on a tie; a side whose maximum sum is 0
// counts as untouched (share 1). The clock runs during a main-skill time stop,
// energy does not.

#include "Classes/Battle/Fsm/QMFsm.h"
#include "engine/scene/Node.h"

class QMHttpResponse;
class QMPvpBattleHooks;

class QMPvpController : public engine::Node, public QMFsm {
public:
    static constexpr int kStartEvent = 0;
    static constexpr float kToBattleTime = 2.3f;
    static constexpr float kOpponentEnterTime = 1.5f;
    static constexpr float kResultTime = 1.5f;

    static QMPvpController* create(QMPvpBattleHooks* scene);
    bool init(QMPvpBattleHooks* scene);

    void update(float dt) override;
    bool checkGameResult();
    void getPvpOverTimeResult();

    void onGetStartPvpResult(const QMHttpResponse& response);

    void onEnter() override;
    void onExit() override;

    float getPhaseTimer() const { return m_phaseTimer; }

    bool Fsm_getNextState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;

private:
    void growEnergy(float dt);

    QMPvpBattleHooks* m_scene = nullptr; // the scene owns the controller
    float m_phaseTimer = 0.0f;
};
