/*
 * Tells the two kinds of PvE battle apart; zero matches neither of them.
 */
#pragma once

enum class PveKind : int {
    Story = 1,
    Dungeon = 2,
};
