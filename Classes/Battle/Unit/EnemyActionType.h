#pragma once

// How an enemy moves and fights: picks its controller and its normal attack.
enum class EnemyActionType : int {
    Melee = 1,
    Range = 2,
    Plant = 3,
    Beetle = 4,
    Portal = 5,
};
