/*
 * Advances one process-wide state that all callers share, so saving and restoring it replays the
 * same draws.
 */
#include "Classes/Data/QMRandom.h"

namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 11;
constexpr uint64_t kMask = (uint64_t(1) << 48) - 1;

// srand48's state before the first seeding.
uint64_t g_state = 0x1234ABCD330EULL;
} // namespace

void QMRandom::seed(long seedValue) { g_state = ((uint64_t(uint32_t(seedValue)) << 16) | 0x330EULL) & kMask; }

long QMRandom::next() {
    g_state = (kMultiplier * g_state + kIncrement) & kMask;
    // Dropping 17 of 48 bits leaves 31, so the result is never negative.
    return long(g_state >> 17);
}

double QMRandom::nextUnit() { return double(next()) * (1.0 / 2147483648.0); }

uint64_t QMRandom::state() { return g_state; }

void QMRandom::setState(uint64_t state) { g_state = state & kMask; }
