#pragma once

// The phases of a PvE battle: the controller's state ids.
enum PvePhase : int {
    PVE_PREPARE = 1, // the preparation menu, until the server accepts the start
    PVE_TO_BATTLE = 2, // 2 s: the ship and the team come in
    PVE_BATTLE = 3, // the waves come, energy grows
    PVE_RESULT = 4, // 1.5 s after the decision
    PVE_END = 5, // the result is submitted; the reply opens the result dialog
};
