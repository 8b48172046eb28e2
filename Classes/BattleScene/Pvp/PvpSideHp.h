#pragma once
// One side's summed hit points in a PvP fight, over the units of that camp in
// the battle state's hero list (dead ones count with their maximum). Both the
// time-out result and the HUD's bars read the share left.

#include "Classes/Battle/Unit/UnitCamp.h"

struct PvpSideHp {
    double cur = 0.0;
    double max = 0.0;

    static PvpSideHp of(UnitCamp camp);
    // A side without any maximum HP (no heroes yet) counts as untouched.
    double share() const { return max > 0.0 ? cur / max : 1.0; }
};
