#pragma once
// Fights built from the sample game's tables, shared by the seeded-fight test and the battle
// benchmarks: the same field for every use, so a figure measured is the fight that is tested.
// The caller has loaded the static data and set the player's level (the ship's hit points).

#include <cstdint>

class QMBattleSandbox;

class QMBattleScenario {
public:
    enum class Kind {
        // Three ranged heroes and the ship against five enemies of every kind of walk.
        SeededFight,
        // Six heroes against forty enemies arriving in columns.
        Crowd,
    };

    struct Result {
        bool won = false;
        unsigned frames = 0;
        uint64_t lastDigest = 0;
    };

    static constexpr long kSeed = 20261226;

    // Seeds the battle's generator, fills the field and starts the fight.
    static void build(QMBattleSandbox* field, Kind kind, long seed = kSeed);
    // True when one side is gone: every enemy, or the ship.
    static bool isOver();
    static bool isWon();
};
