#pragma once
// The phases of one PvE battle (a story stage or a dungeon): it waits in
// Prepare until the server accepts the start request (reply 24 or 59 with
// result 0), counts 2 s into the fight, grows the player's energy, decides the
// result and hands each step to its scene. A child of the battle scene, which
// runs its update first in every frame; every battle object it reads lives in
// the battle state.
//
// Phases: Prepare -> ToBattle (2.0 s) -> Battle -> Result (1.5 s) -> End.
// Energy grows in ToBattle, and in Battle while below 10, with no time stop
// and no pause. The result: the ship dead or no hero alive is a defeat (also
// in the frame the last enemy falls); otherwise a win once the waves are over
// and no enemy is alive.
//
// Only the first accepted start reply counts: a start reply that arrives after
// Prepare (a duplicate, a late one) changes nothing.

#include "Classes/Battle/Fsm/QMFsm.h"
#include "engine/scene/Node.h"

class QMHttpResponse;
class QMPveBattleHooks;

class QMPveController : public engine::Node, public QMFsm {
public:
    static constexpr float kToBattleTime = 2.0f;
    static constexpr float kResultTime = 1.5f;

    static QMPveController* create(QMPveBattleHooks* scene);
    bool init(QMPveBattleHooks* scene);

    void update(float dt) override;
    bool checkGameResult();

    void onGetStartStory(const QMHttpResponse& response);
    void onGetStartDungeon(const QMHttpResponse& response);

    void onEnter() override;
    void onExit() override;

    float getPhaseTimer() const { return m_phaseTimer; }

    bool Fsm_getNextState(int stateId) override;
    void Fsm_leaveCurState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;

private:
    void growEnergy(float dt);

    QMPveBattleHooks* m_scene = nullptr; // the scene owns the controller
    float m_phaseTimer = 0.0f;
};
