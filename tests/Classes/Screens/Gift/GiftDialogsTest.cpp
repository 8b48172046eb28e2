// The gift dialog's pages, countdown, purchases and first-top-up claim, and
// the two month-card dialogs.

#include "support/ScreenTestKit.h"

#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Screens/Gift/QMGiftDialog.h"
#include "Classes/Screens/Gift/QMMonthCardAwardDialog.h"
#include "Classes/Screens/Gift/QMMonthCardBuyDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace screentest {
namespace {

// Calls the dialogs' click handlers directly and stands in for the payment side with an event. The
// countdown tests move deviceNow by hand, so the remaining time is exact at each check.
class GiftDialogsTest : public ScreenTest {
protected:
    // Account creation so that the page's pack has `left` seconds to go now.
    void leaveSeconds(int type, int left) {
        // A type other than 1 falls to the second key, so the helper suits the two timed pages, 1
        // and 2.
        const char* key = type == 1 ? "XinShouGiftTimeOut" : "JinJieGiftTimeOut";
        const int timeOut = QMDataManager::getInstance()->m_GameConfig->getInt32(key);
        // A page ends at inittime + timeOut, so creation is put at now - timeOut + left. With left
        // = 3600 the end lies exactly one hour ahead, whatever timeout the config holds.
        player()->m_BaseInfo->set_inittime(static_cast<int>(deviceNow) - timeOut + left);
    }
    // One second of the fixed clock, the server clock moving with it.
    void oneSecond() {
        // The clock moves before the frames run, so a countdown tick within those 60 frames
        // already reads the new second.
        deviceNow += 1;
        frames(60);
    }
    // Returns null when creation fails, because a fatal assertion can't be used in a function that
    // returns a value; callers assert on the result. The page is chosen before the dialog opens.
    QMGiftDialog* openGift(int type) {
        QMGiftDialog* dialog = QMGiftDialog::create();
        if (!dialog) return nullptr;
        scene->addChild(dialog, 10);
        dialog->setInfo(type);
        dialog->open();
        frames(1);
        return dialog;
    }
    // The event carries the address of the parameter, which is good only until notify() returns.
    static void confirmPurchase(int payCodeId) { ObserverCenter::getInstance()->notify(EVENT_PAY_RESULT, &payCodeId); }
    // Counts holders with at least one child; the comparison adds 1 or 0, so the result never
    // exceeds kHolders.
    static size_t filledHolders(QMGiftDialog* dialog) {
        size_t n = 0;
        for (size_t i = 0; i < QMGiftDialog::kHolders; ++i) n += !dialog->getHolder(i)->getChildren().empty();
        return n;
    }
    // Looks at a single body, so the answer is 1 or 0 and not a tally: two orders for the same
    // code would still give 1.
    int ordersFor(int payCodeId) const {
        const auto body = lastBody<pb::ReqPayOrderNumData>();
        return body && body->id() == payCodeId ? 1 : 0;
    }
};

TEST_F(GiftDialogsTest, AGiftPageCountsDownAndClosesAtItsLastSecond) {
    leaveSeconds(1, 3600);
    QMGiftDialog* dialog = openGift(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->getPage(1)->isVisible());
    EXPECT_FALSE(dialog->getPage(2)->isVisible());
    EXPECT_FALSE(dialog->getResultNode()->isVisible());
    EXPECT_EQ(dialog->getTimeText(1)->getString(), "1:00:00");
    oneSecond();
    EXPECT_EQ(dialog->getTimeText(1)->getString(), "0:59:59");

    leaveSeconds(1, 3); // as if the hour had gone by
    // Three seconds left become two and the page stays. The next second leaves one, and that
    // already closes it, before zero is reached.
    oneSecond();
    EXPECT_TRUE(dialog->isOpen());
    oneSecond();
    EXPECT_FALSE(dialog->isOpen()) << "one second left closes the page";
}

TEST_F(GiftDialogsTest, APageShownAfterAGiftPageKeepsNoCountdown) {
    leaveSeconds(2, 5);
    QMGiftDialog* dialog = openGift(2);
    ASSERT_NE(dialog, nullptr);
    dialog->setInfo(3);
    // Ten seconds run well past the five left on page 2, so a countdown still alive from that page
    // would have closed the dialog by now.
    for (int i = 0; i < 10; ++i) oneSecond();
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_TRUE(dialog->getPage(3)->isVisible());
}

TEST_F(GiftDialogsTest, BuyingAGiftShowsItsRewardsFromTheFirstHolder) {
    leaveSeconds(1, 3600);
    QMGiftDialog* dialog = openGift(1);
    ASSERT_NE(dialog, nullptr);
    dialog->onBtnBuyClick(nullptr);
    EXPECT_EQ(ordersFor(QMGiftDialog::kNewcomerPayCode), 1);

    confirmPurchase(QMGiftDialog::kNewcomerPayCode);
    // The expected rewards are found the long way, from the pay code's row through its itemSubType
    // to the gift, so the test follows the tables rather than fixed numbers.
    const Gift_Info* gift = QMDataManager::getInstance()->m_GiftInfo->getInfoById(
        QMDataManager::getInstance()->m_PayCodeInfo->getInfoById(QMGiftDialog::kNewcomerPayCode)->itemSubType);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(dialog->getResultNode()->isVisible());
    for (int page = 1; page <= 3; ++page) EXPECT_FALSE(dialog->getPage(page)->isVisible()) << page;
    // This equality holds while the gift has no more rewards than there are holders.
    EXPECT_EQ(filledHolders(dialog), gift->rewards.size());
    // The count alone would also pass if filling began at a later holder, so the first one is
    // checked by itself.
    EXPECT_FALSE(dialog->getHolder(0)->getChildren().empty());
}

TEST_F(GiftDialogsTest, TheFirstTopUpRewardIsClaimedOnceThePlayerHasToppedUp) {
    setGameRecord(GAME_FIRST_CHARGE_PAID, 0);
    QMGiftDialog* dialog = openGift(3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->getClaimButton()->isEnabled());

    dialog->onBtnFirstChargeClick(nullptr);
    EXPECT_EQ(ordersFor(100001), 1);
    // The record has to change before the confirmation, since the dialog checks the claim again
    // when that event arrives.
    setGameRecord(GAME_FIRST_CHARGE_PAID, 1); // the delivery's own records
    confirmPurchase(100001);
    EXPECT_TRUE(dialog->getClaimButton()->isEnabled());
    EXPECT_FALSE(dialog->getResultNode()->isVisible()) << "a top-up only re-checks the claim";

    dialog->onBtnGetShouChongClick(nullptr);
    EXPECT_EQ(backend.postedIds().back(), 66);
    // A non-zero result code refuses the claim. The page must survive it, because the same button
    // is used again below.
    backend.replyLast(replyOf({response(66, 1020)}));
    EXPECT_TRUE(dialog->getPage(3)->isVisible()) << "a refused claim leaves the page";

    dialog->onBtnGetShouChongClick(nullptr);
    pb::OnReqGetShouchongRewardsData reply;
    // Eight rewards are more than the holders can take; the surplus must be dropped without
    // touching a holder that isn't there.
    for (int i = 0; i < 8; ++i) {
        auto* r = reply.add_rewards();
        r->set_maintype(5);
        r->set_subtype(2);
        r->set_count(10 + i);
    }
    backend.replyLast(replyOf({response(66, 0, &reply)}));
    EXPECT_TRUE(dialog->getResultNode()->isVisible());
    EXPECT_EQ(filledHolders(dialog), QMGiftDialog::kHolders) << "eight rewards: what fits in the six holders";
}

TEST_F(GiftDialogsTest, TheMonthCardCountsTodayAmongItsDays) {
    struct Case {
        int endsIn;
        int days;
    };
    // The cases fit whole days left plus one: 86399 / 86400 is 0, giving 1 day, 86400 gives 2, and
    // 30 * 86400 - 1 gives 29 + 1 = 30.
    for (const Case& c : std::vector<Case>{{3600, 1}, {86399, 1}, {86400, 2}, {30 * 86400 - 1, 30}}) {
        EXPECT_EQ(QMMonthCardAwardDialog::daysLeft(1000 + c.endsIn, 1000), c.days) << c.endsIn;
    }
}

TEST_F(GiftDialogsTest, MonthCardRewardsGoInRowsOfFour) {
    auto* dialog = openOnScene(QMMonthCardAwardDialog::create());
    ASSERT_NE(dialog, nullptr);
    const engine::RefPtr<QMMonthCardAwardDialog> kept(dialog); // read after it removed itself
    dialog->setRewards(std::vector<Reward>(9, Reward{5, 2, 100}));
    const auto& icons = dialog->getAwardHolder()->getChildren();
    ASSERT_EQ(icons.size(), 9u);
    // Icon i sits at x = 110 * (i % 4) and y = -120 * (i / 4): icon 3 ends the first row at 330,
    // icon 4 starts the second, icon 8 the third.
    EXPECT_EQ(icons[3]->getPosition(), engine::Vec2(330, 0));
    EXPECT_EQ(icons[4]->getPosition(), engine::Vec2(0, -120));
    EXPECT_EQ(icons[8]->getPosition(), engine::Vec2(0, -240));
    dialog->onClickBtnOK(nullptr);
    // Closing takes some frames, and the dialog leaves its parent at the end of them.
    frames(30);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(GiftDialogsTest, TheMonthCardSellerBuysAndLeavesOnAConfirmedPurchase) {
    auto* dialog = openOnScene(QMMonthCardBuyDialog::create());
    ASSERT_NE(dialog, nullptr);
    const engine::RefPtr<QMMonthCardBuyDialog> kept(dialog); // read after it removed itself
    dialog->onClickBtnBuy(nullptr);
    EXPECT_EQ(ordersFor(QMMonthCardBuyDialog::kMonthCardPayCode), 1);
    // The order alone doesn't close the dialog here; the test waits for the payment result before
    // it expects the dialog gone.
    confirmPurchase(QMMonthCardBuyDialog::kMonthCardPayCode);
    frames(30);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

} // namespace
} // namespace screentest
