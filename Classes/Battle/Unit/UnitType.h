#pragma once

// The kind of a fighting unit; also the target kind of an area effect and a bit of a
// straight bullet's kind mask.
enum class UnitType : int {
    Ship = 1,
    Hero = 2,
    Enemy = 4,
};
