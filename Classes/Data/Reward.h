#pragma once
// One reward item as tables, replies and award lists carry it.
// mainType is a RewardMainType; subType is the CurrencyType of a currency, the
// PowerType of power, otherwise the hero or equipment id.

struct Reward {
    int mainType = 0;
    int subType = 0;
    int count = 0;

    bool operator==(const Reward&) const = default;
};
