#pragma once

// The kind of battle being fought; the battle scene writes it when it is created.
enum class GameMode : int {
    Pve = 1, // story stage or dungeon
    Pvp = 2, // arena or tower
};
