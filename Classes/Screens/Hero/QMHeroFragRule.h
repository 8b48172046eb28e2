#pragma once
// The fragment thresholds of the hero screens, written once. Two differ on
// purpose for a hero not yet owned: the card's (whether a tap summons it, the
// list order's "ready" test) sums the star-up costs of stars 0 to initStar - 1;
// the fragment bar's adds the rarity's unlock cost to those of stars 1 to
// initStar - 1. A cost missing from the game config reads 0.

struct Hero_Info;

class QMHeroFragRule {
public:
    static int cardUnlockThreshold(const Hero_Info& row);
    static int barUnlockThreshold(const Hero_Info& row);
    // Not owned, and the player's fragments reach the card threshold.
    static bool isReadyToSummon(int heroId);
};
