#pragma once

// The layer a collider registers in. Aoe boxes are in no pair of the per-frame pass;
// they are tested on demand. Reserved6 and Reserved7 only appear in the pair table.
enum class ColliderGroup : int {
    HeroBody = 0,
    EnemyBody = 1,
    Bullet = 2,
    Aoe = 3,
    ShipBody = 4,
    Reserved6 = 6,
    Reserved7 = 7,
};
