#pragma once
// The player-state fetch batch (8 to 22) and the arena records (31): each answers with the part as the
// server holds it. The shop fetch restocks a shop first when one of its daily refresh times has passed.

#include "devserver/core/HandlerTable.h"

namespace devserver {

class FetchHandlers {
public:
    static void registerAll(HandlerTable& table);
    // True when one of the daily refresh points (seconds after midnight, server clock) lies in (last, now].
    static bool refreshPointPassed(int64_t last, int64_t now, const std::vector<int>& points);
};

} // namespace devserver
