/*
 * Tells the two kinds of PvP battle apart; zero matches neither of them.
 */
#pragma once

enum class PvpKind : int {
    Arena = 1,
    Tower = 2,
};
