#pragma once

// The argument of QMAIManager::createAI.
enum class AIType : int {
    Hero = 1,
    Enemy = 2,
};
