#pragma once
// The arena and the rank lists: opponent list (30), check, start and result of a challenge (32 to 34),
// rank pages (52) and another player's profile (53). A server's arena is seeded with guards the first
// time anyone opens it; a new challenger joins at the bottom, and a won challenge against a better rank
// swaps the two ranks.

#include "devserver/core/HandlerTable.h"

namespace devserver {

class ArenaHandlers {
public:
    static constexpr int kGuards = 10;
    static constexpr int kRecordsKept = 20;
    static void registerAll(HandlerTable& table);
};

} // namespace devserver
