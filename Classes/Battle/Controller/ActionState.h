#pragma once

// State ids of every unit controller. The acting states of each kind of unit are added
// under Alive from 5 on.
namespace ActionState {
enum : int {
    Birth = 0, // the birth animation; the unit is invulnerable
    Alive = 1, // the unit lives and the battle runs
    Death = 2, // dying; ends in destroy
    Wait = 3, // the battle is not running
    Act = 4, // child of Alive: the neutral state from which an action is picked
};
} // namespace ActionState
