#pragma once
// The tower: start a floor (67), its result (68) and resets (69). A floor costs one point of tower
// power; its defenders come from the tower floor and tower hero tables.

#include "devserver/core/HandlerTable.h"

namespace devserver {

class TowerHandlers {
public:
    static void registerAll(HandlerTable& table);
};

} // namespace devserver
