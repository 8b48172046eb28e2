#pragma once
// The economy outside battle: month card, VIP and first-charge rewards (6, 66, 70, 71), summons (44, 45),
// quests (46), shops (47, 48), quick purchases (49, 50), top-up orders (61, 62) and gift codes (63).

#include "devserver/core/HandlerTable.h"

namespace devserver {

class EconomyHandlers {
public:
    static constexpr int kMonthCardPayCode = 100007;
    static constexpr int kGiftOnePayCode = 100005;
    static constexpr int kGiftTwoPayCode = 100006;
    static constexpr int kMonthCardDays = 30;
    static void registerAll(HandlerTable& table);
};

} // namespace devserver
