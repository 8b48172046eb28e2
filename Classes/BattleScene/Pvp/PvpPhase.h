#pragma once

// The phases of an arena or tower fight: the PvP controller's state ids.
enum PvpPhase : int {
    PVP_PREPARE = 1, // the preparation menu, until the start event
    PVP_TO_BATTLE = 2, // 2.3 s: the fight clock is set, the player's team comes in
    PVP_OPPONENT_ENTER = 3, // 1.5 s: the opponent's team comes in, energy grows
    PVP_BATTLE = 4, // until a side is eliminated or the clock runs out
    PVP_RESULT = 5, // 1.5 s after the decision
    PVP_END = 6, // the result is submitted; the reply opens the result dialog
};
