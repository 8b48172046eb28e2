#pragma once
// The two quick exchanges a screen offers when the player lacks power or
// coins: diamonds for story power or arena tickets (request 49), diamonds for
// coins (request 50). Each call puts a new confirm dialog of kind 1 on the
// running scene with the question, the cost in diamonds (red when the player
// has fewer) and the icon of what the exchange gives; OK sends the request with
// the loading circle, or toasts "钻石不足。" and sends nothing when the
// diamonds fall short. QMSharedInterface observes the replies.
//
//   QMQuickBuyDialog::addBuyPowerDialog(POWER_STORY);
//   QMQuickBuyDialog::addBuyCoinDialog();
//
// The exchange rules come from the game configuration. Main thread only.

#include "Classes/Data/Reward.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Node;
}
class QMCommonDialog;

class QMQuickBuyDialog {
public:
    static constexpr const char* kFont = "fonts/heiti.ttf";
    static constexpr const char* kCostFormat = "（消耗:      X %d）";
    static constexpr const char* kShortOfDiamonds = "钻石不足。";

    // The dialog, or null (logged) when no scene runs or the configuration
    // has no exchange rule for the type.
    static QMCommonDialog* addBuyPowerDialog(int powerType);
    static QMCommonDialog* addBuyCoinDialog();

    // "是否兑换体力？" for story power, "是否兑换竞技票？" for arena tickets, else "".
    static std::string powerQuestion(int powerType);

private:
    struct Offer {
        std::string question;
        int cost = 0; // diamonds
        int amount = 0; // of what the award icon shows
        Reward award;
        std::function<void()> send;
    };

    static QMCommonDialog* open(const Offer& offer);
    // The 300 x 170 content: question, cost line with the diamond inside it,
    // award icon. Its parts are named "lbl_question", "lbl_cost", "sp_gem" and
    // "award".
    static engine::Node* createContent(const Offer& offer);
};
