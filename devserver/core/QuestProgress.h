#pragma once
// Which deed advances which quest. Each quest of the quest table counts one kind of deed, the "type" of its
// target, toward its target count:
//   1  one deed named by the target's args: [chapter id, stage id] passing that story stage; no args entering
//      the server
//   2  story stages passed for the first time
//   3  heroes owned (the number held, not the number gained)
//   4  equipment enhancements
//   5  story battles won
//   6  summons, one per item drawn
//   7  dungeon battles won
// Only active quests (state 1) move, and never past their target. Each call marks the quest part changed
// when a quest moved, so the client gets the refreshed records with the reply.

#include <vector>

#include "devserver/core/PlayerSession.h"

namespace devserver {

class QuestProgress {
public:
    enum Kind {
        kOneDeed = 1,
        kStagesPassed = 2,
        kHeroesOwned = 3,
        kEnhancements = 4,
        kStoryWins = 5,
        kSummons = 6,
        kDungeonWins = 7,
    };

    // `count` more deeds of a kind that is counted.
    static void add(PlayerSession& p, int kind, int count);
    // A kind measured by what the player holds now.
    static void reach(PlayerSession& p, int kind, int value);
    // The one deed that these args name (kind 1).
    static void done(PlayerSession& p, const std::vector<int>& deed);
};

} // namespace devserver
