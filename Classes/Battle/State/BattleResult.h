#pragma once

#include <cstdint>

// None until the battle controller decides the battle.
enum class BattleResult : std::uint8_t {
    None = 255,
    Lose = 0,
    Win = 1,
};
