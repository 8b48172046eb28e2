#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

// A hierarchical state machine on integer state ids. Every state may have a parent; the
// machine sits in one leaf with the chain of its ancestors active. Owners describe their
// behaviour by overriding the four hooks and advance the machine once per frame.
//
// Per update: each state of the active chain, top-level first, is asked for a transition
// (Fsm_getNextState) until one answers true; then the pending events are dropped; then the
// (possibly new) chain runs top-level first (Fsm_runCurState) until one answers true, which
// lets a parent hold back the per-frame work of its children.
//
// A change leaves the states below the highest state shared by the old and the new chain,
// bottom-up, and enters the new ones top-down. A change requested while another is being
// made (from a leave or enter hook) is dropped.
class QMFsm {
public:
    struct State {
        int id = 0;
        State* parent = nullptr; // null for a top-level state
    };

    QMFsm();
    virtual ~QMFsm();
    QMFsm(const QMFsm&) = delete;
    QMFsm& operator=(const QMFsm&) = delete;

    // The parent is the first state added with parentId; -1, or an id not added yet, makes a
    // top-level state. Parents therefore have to be added before their children.
    void addState(int stateId, int parentId = -1);
    void startFsm(int id);
    // Forgets the states without calling any hook.
    void stopFsm();
    // An id that was never added leaves the whole current chain and leaves the machine
    // without a current state; updates then do nothing until the next change.
    void changeState(int id);
    // An event pushed between two updates is seen by exactly one next-state pass.
    void pushEvent(int eventId);

    virtual void updateFsm(float dt);
    // A hook that wants a transition calls changeState itself and returns true.
    virtual bool Fsm_getNextState(int stateId);
    virtual void Fsm_leaveCurState(int stateId);
    virtual void Fsm_enterNextState(int stateId);
    virtual bool Fsm_runCurState(int stateId, float dt);
    virtual void handleEvent(int eventId);

    bool isRunning() const { return m_running; }
    // Null before the machine starts, after a stop or after a change to an unknown id.
    const State* getCurState() const { return m_curState; }
    const State* getPreviousState() const { return m_previousState; }
    // Set only while a change is in progress (inside leave and enter hooks).
    const State* getNextState() const { return m_nextState; }
    int getCurStateId() const { return m_curState ? m_curState->id : -1; }
    int getPreviousStateId() const { return m_previousState ? m_previousState->id : -1; }
    // True when the current state is id or has id among its ancestors.
    bool isInState(int id) const;

protected:
    // For Fsm_getNextState: the events of this update's next-state pass.
    bool hasEvent(int eventId) const;

    // A countdown for the owner; the machine never touches it, owners set it before reading.
    float m_timer = 0.0f;

private:
    State* findState(int id) const;
    // The leaf first, then its ancestors.
    static std::vector<State*> chainOf(State* leaf);
    // The hook on the chain ending at state, from the root down, until one answers true.
    bool nextFromRoot(State* state);
    bool runFromRoot(State* state, float dt);

    State* m_previousState = nullptr;
    State* m_curState = nullptr;
    State* m_nextState = nullptr;
    bool m_running = false;
    std::vector<std::unique_ptr<State>> m_states;
    std::unordered_set<int> m_pendingEvents;
    // The events handed to the next-state pass in progress; an event pushed during the pass
    // (say by an enter hook of a change it makes) waits for the next update.
    std::unordered_set<int> m_passEvents;
    bool m_changing = false;
};
