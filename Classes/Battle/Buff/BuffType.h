#pragma once

// The kind of a buff and the key of a unit's immunity set. 1 and 5 name no kind.
enum class BuffType : int {
    Prop = 0,
    Slow = 2,
    KnockBack = 3,
    Freeze = 4,
    Burn = 6,
    Poison = 7,
    Vine = 8,
    Stun = 9,
};
