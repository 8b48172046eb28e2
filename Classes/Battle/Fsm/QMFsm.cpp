/*
 * Drives a tree of states in which one leaf and its ancestors are active together. addState builds
 * the tree, startFsm enters it, and each updateFsm hands the queued events to a next-state pass,
 * then runs whichever chain that pass left current. The next-state hooks move the machine through
 * changeState, which compares the old and new chains to decide which leave and enter hooks to
 * call.
 */
#include "Classes/Battle/Fsm/QMFsm.h"

#include <algorithm>

#include "engine/base/Log.h"

QMFsm::QMFsm() = default;

QMFsm::~QMFsm() = default;

void QMFsm::addState(int stateId, int parentId) {
    // States live behind unique_ptr so that the raw parent and current pointers stay valid when
    // the vector grows.
    auto state = std::make_unique<State>();
    state->id = stateId;
    state->parent = parentId == -1 ? nullptr : findState(parentId);
    m_states.push_back(std::move(state));
}

void QMFsm::startFsm(int id) {
    m_running = true;
    changeState(id);
}

void QMFsm::stopFsm() {
    m_running = false;
    m_previousState = nullptr;
    m_curState = nullptr;
    m_nextState = nullptr;
}

void QMFsm::changeState(int id) {
    if (m_changing) return;
    m_changing = true;

    State* target = findState(id);
    if (!target) engine::logWarning("QMFsm: change to state %d, which was never added", id);
    m_nextState = target;

    const std::vector<State*> targetChain = chainOf(target);
    const std::vector<State*> oldChain = chainOf(m_curState);
    State* common = nullptr;
    // The chain runs leaf to root and the loop does not stop at the first match, so common ends as
    // the topmost shared state. With 1 over 2 over the leaves 3 and 4, going from 3 to 4 leaves 3
    // and 2, then enters 2 and 4.
    for (State* state : oldChain)
        if (std::find(targetChain.begin(), targetChain.end(), state) != targetChain.end()) common = state;

    for (State* state : oldChain) {
        if (state == common) break;
        Fsm_leaveCurState(state->id);
    }

    // Leave hooks still saw the old state as current; enter hooks see the target there and a null
    // next state.
    m_previousState = m_curState;
    m_curState = target;
    m_nextState = nullptr;

    // Enter top-down from just below the common state.
    auto enterFrom = targetChain.rbegin();
    if (common) enterFrom = std::find(targetChain.rbegin(), targetChain.rend(), common) + 1;
    for (auto it = enterFrom; it != targetChain.rend(); ++it) Fsm_enterNextState((*it)->id);

    m_changing = false;
}

void QMFsm::pushEvent(int eventId) { m_pendingEvents.insert(eventId); }

void QMFsm::updateFsm(float dt) {
    if (!m_running) return;

    // Most machines have no events in most frames: two empty sets need no swap or clear.
    if (!m_pendingEvents.empty() || !m_passEvents.empty()) {
        m_passEvents.swap(m_pendingEvents);
        m_pendingEvents.clear();
    }
    nextFromRoot(m_curState);
    // Cleared before the run pass, so hasEvent answers false inside Fsm_runCurState.
    if (!m_passEvents.empty()) m_passEvents.clear();
    // Reads m_curState afresh, so a state entered just now runs in this same update.
    runFromRoot(m_curState, dt);
}

// Every machine runs these each frame: they walk the parent links (the chain of
// the state current when the pass began) instead of building the chain.
bool QMFsm::nextFromRoot(State* state) {
    if (state == nullptr) return false;
    if (nextFromRoot(state->parent)) return true;
    return Fsm_getNextState(state->id);
}

bool QMFsm::runFromRoot(State* state, float dt) {
    if (state == nullptr) return false;
    if (runFromRoot(state->parent, dt)) return true;
    return Fsm_runCurState(state->id, dt);
}

bool QMFsm::Fsm_getNextState(int) { return false; }

void QMFsm::Fsm_leaveCurState(int) {}

void QMFsm::Fsm_enterNextState(int) {}

bool QMFsm::Fsm_runCurState(int, float) { return false; }

void QMFsm::handleEvent(int) {}

bool QMFsm::isInState(int id) const {
    for (const State* state = m_curState; state; state = state->parent)
        if (state->id == id) return true;
    return false;
}

bool QMFsm::hasEvent(int eventId) const { return m_passEvents.count(eventId) != 0; }

QMFsm::State* QMFsm::findState(int id) const {
    for (const auto& state : m_states)
        if (state->id == id) return state.get();
    return nullptr;
}

std::vector<QMFsm::State*> QMFsm::chainOf(State* leaf) {
    std::vector<State*> chain;
    for (State* state = leaf; state; state = state->parent) chain.push_back(state);
    return chain;
}
