/*
 * Lends the battle's own m_state to the shared QMRandom for one step at a time: withState saves
 * the game's state, loads the battle's, runs the step, stores the advanced state and puts the
 * game's back.
 */
#include "Classes/Battle/State/QMBattleRandom.h"

#include "Classes/Data/QMRandom.h"

namespace {
// Runs one step of the game generator on `state`, leaving the game's own state as it was.
template <class Step>
auto withState(uint64_t& state, Step step) {
    const uint64_t game = QMRandom::state();
    QMRandom::setState(state);
    auto result = step();
    state = QMRandom::state();
    QMRandom::setState(game);
    return result;
}
} // namespace

QMBattleRandom::QMBattleRandom() : m_state(QMRandom::state()) {}

void QMBattleRandom::seed(long seedValue) {
    withState(m_state, [seedValue] {
        QMRandom::seed(seedValue);
        return 0;
    });
}

long QMBattleRandom::next() {
    return withState(m_state, [] { return QMRandom::next(); });
}

double QMBattleRandom::nextUnit() {
    return withState(m_state, [] { return QMRandom::nextUnit(); });
}

// The test on n comes before the draw, so pick(0) returns 0 without moving the state.
int QMBattleRandom::pick(int n) { return n > 0 ? static_cast<int>(next() % n) : 0; }

void QMBattleRandom::setState(uint64_t state) {
    withState(m_state, [state] {
        QMRandom::setState(state);
        return 0;
    });
}
