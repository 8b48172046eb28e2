#pragma once
// The life cycle every hero and enemy shares, as a hierarchical state machine: Birth, then
// Alive (with the acting states of each kind of unit under it) while the battle runs, Wait
// while it does not, Death when the hit points are gone. A child node of its unit, advanced
// from the unit's frame update (not scheduled by itself).
//
// Rules that hold in every controller (before any subclass rule):
//   Birth -> Act once birth is done and the battle is active; -> Death at 0 hit points.
//   Alive -> Wait when the battle stops; -> Death at 0 hit points.
//   Wait  -> Act when the battle is active again.
//   Act holds while the unit is interrupted; no child of Alive runs during a time stop.
// An interrupt resets an acting unit to Act; it does not touch a unit that is being born,
// waiting or dying, so no unit dies twice.

#include "Classes/Battle/Controller/ActionState.h"
#include "Classes/Battle/Fsm/QMFsm.h"
#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "engine/scene/Node.h"

namespace engine {
class SkeletonAnimation;
}

class QMActionController : public engine::Node, public QMFsm, public QMHandleTarget {
public:
    bool init() override;
    virtual void reset();
    virtual void setUnit(QMUnit* unit);
    void start();
    void update(float dt) override;

    bool Fsm_getNextState(int stateId) override;
    void Fsm_leaveCurState(int stateId) override;
    void Fsm_enterNextState(int stateId) override;
    bool Fsm_runCurState(int stateId, float dt) override;

    // True in the states where the unit walks (its skeleton follows its move speed).
    virtual bool isMovingState() const { return false; }

    QMUnit* getUnit() const { return m_unit.get(); }
    bool isStarted() const { return m_started; }
    float getTimer() const { return m_timer; }

protected:
    QMHandle<QMUnit> m_unit;
    bool m_started = false;

    engine::SkeletonAnimation* skeleton() const;
    // Plays "idle" looping unless track 0 already does, and drops the completion listener.
    void playIdle();
    bool trackPlays(const char* name) const;
    int hitPoints() const;
};
