#pragma once
// One auto-battle check for one side, shared by the PvE and PvP auto battles: pick a ready
// hero of the camp that has not had its turn in this cycle, fire its main skill at its AI's
// main-skill point and spend its turn.

#include <set>

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/Unit/UnitCamp.h"

class QMBaseHero;

class QMAutoSkillTurns {
public:
    // `energy`: the side's pool; `skipSkillId`: a main skill that spends its turn unfired (0: none).
    static void check(UnitCamp camp, float energy, std::set<QMHandle<QMBaseHero>>& used, int skipSkillId = 0);
};
