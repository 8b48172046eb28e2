#pragma once

// Whom an enemy attacks, from its enemy row.
enum class EnemyAtkPriority : int {
    Ship = 1,
    FrontHero = 2, // grid slots 3..5 first
    BackHero = 3, // grid slots 0..2 first
};
