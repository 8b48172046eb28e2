#pragma once

// The side a unit fights on; doubles as the camp mask of its colliders (two boxes whose
// masks share a bit never meet in a layer test).
enum class UnitCamp : int {
    Player = 1, // the player's heroes and ship; the player's side in PvP
    Enemy = 2, // PvE enemies
    Opponent = 4, // the opponent's heroes in PvP
};
