#pragma once
// One summon result as the result dialog reveals it.

#include "Classes/Data/Reward.h"

struct GashponResult {
    Reward reward;
    // A fragment result that stands for a hero the summon turned into fragments.
    bool isHeroTran = false;

    // Heroes, and fragments that stand for a hero, open the hero card as they are revealed.
    bool opensHeroCard() const { return reward.mainType == 6 || (reward.mainType == 7 && isHeroTran); }
};
