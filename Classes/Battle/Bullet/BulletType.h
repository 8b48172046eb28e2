#pragma once

enum class BulletType : int {
    Lock = 1, // follows one target and hits only it
    Unlock = 2, // flies straight, may pierce several units
    NoHit = 3, // flies to a point and hits nothing
};
