#pragma once
// Hero growth, equipment and teams: change team (23), level, star and skill up (35 to 37), wear and take
// off (38, 39), unlock (40), clear the new mark (41), lock and enhance (42, 43), team power (54).

#include "devserver/core/HandlerTable.h"

namespace devserver {

class HeroHandlers {
public:
    static void registerAll(HandlerTable& table);
};

} // namespace devserver
