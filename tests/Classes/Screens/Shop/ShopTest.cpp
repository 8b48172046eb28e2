// The goods shop: when it asks the server, paging through the offer, buying,
// and the hand refresh.

#include "support/ScreenTestKit.h"

#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Net/Ui/QMTopLabelNode.h"
#include "Classes/Screens/Shop/QMShopItemNode.h"
#include "Classes/Screens/Shop/QMShopScene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace screentest {
namespace {

// Runs the shop scene against a canned backend and reads the outcome from its nodes, the posted
// requests and the toasts. The helpers write offers, refresh times, limits and diamonds straight
// into the shared player data, so this has to happen before the scene is entered or told to
// redraw. enterShop then pushes the scene, the tests call its click handlers or tap its buttons,
// and backend.replyLast answers the newest request. Frames must run between a page turn and checks
// on the cards, because a turn takes time.
class ShopTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Loaded before a shop exists, because shows() looks price icons up by frame name in this
        // cache.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/common.plist");
    }
    // An offer of `count` items; item i costs 10 + i of `priceSubType`.
    static void stock(ShopType type, int count, int priceSubType = CURRENCY_GOLD) {
        pb::PBShopInfo info;
        info.set_shoptype(type);
        for (int i = 0; i < count; ++i) {
            pb::PBShopItem* item = info.add_items();
            // The idx sent to the server counts from 1 while the cards' getIndex counts from 0, so
            // item 9 carries idx 10.
            item->set_idx(i + 1);
            item->set_itemmaintype(REWARD_CURRENCY);
            item->set_itemsubtype(CURRENCY_GOLD);
            item->set_count(100 + i);
            item->set_pricemaintype(REWARD_CURRENCY);
            item->set_pricesubtype(priceSubType);
            item->set_price(10 + i);
        }
        // Replaces the whole stored offer. A shop already on screen is not told, so a test that
        // restocks must call refreshUI itself.
        player()->m_ShopInfos[type] = info;
    }
    static void lastRefreshAt(ShopType type, int timestamp) {
        pb::PBTimeRecord record;
        // Each shop has its own refresh record; a type other than SHOP_PVP falls to the travel
        // record.
        const TimeRecordType key = type == SHOP_PVP ? TIME_SHOP_REFRESH_PVP : TIME_SHOP_REFRESH_TRAVEL;
        record.set_type(key);
        record.set_timestamp(timestamp);
        player()->m_TimeRecords[key] = record;
    }
    // Fills the travel shop's daily limit; times equal to max means no hand refresh is left.
    static void refreshesUsed(int times, int max) {
        pb::PBDailyLimit limit;
        limit.set_type(DAILY_SHOP_REFRESH_TRAVEL);
        limit.set_times(times);
        limit.set_max(max);
        player()->m_DailyLimits[DAILY_SHOP_REFRESH_TRAVEL] = limit;
    }
    static void setDiamonds(int64_t count) {
        pb::PBCurrency c;
        c.set_type(CURRENCY_DIAMOND);
        c.set_count(count);
        player()->m_Currencies[CURRENCY_DIAMOND] = c;
    }
    // The shop pushed on the running scene, entered.
    QMShopScene* enterShop(ShopType type) {
        QMShopScene* shop = QMShopScene::createScene();
        if (!shop) return nullptr;
        // The type goes in before the push, so the scene already knows its shop when it is entered
        // and decides whether to ask for the offer.
        shop->setShopType(type);
        // Pushing keeps the scene below on the stack, which gives the return button somewhere to
        // go.
        engine::Director::getInstance()->pushScene(shop);
        frames(2);
        return shop;
    }
    int sent(int id) const {
        int n = 0;
        // Adds 1 for a match and 0 otherwise. The count runs from the start of the test, so an
        // unchanged number proves that nothing new was sent.
        for (int posted : backend.postedIds()) n += posted == id;
        return n;
    }
    static QMCommonDialog* dialogOn(engine::Node* parent) {
        QMCommonDialog* found = nullptr;
        for (engine::Node* child : parent->getChildren()) {
            // Keeps the last match in child order, and looks at direct children only.
            if (auto* d = dynamic_cast<QMCommonDialog*>(child)) found = d;
        }
        return found;
    }
    static bool shows(engine::Sprite* sprite, const char* frame) {
        // Compares frame objects, not names: the sprite must hold the very frame that the cache
        // returns.
        return sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
};

TEST_F(ShopTest, TheNextRefreshFollowsTheLocalHour) {
    struct Case {
        int hour;
        const char* text;
    };
    // The cases sit on both sides of the two refresh hours. At 8 the next one is 9 today, at 9
    // that one has passed and 21 is next, and from 21 on it is 9 tomorrow.
    for (const Case& c :
         std::vector<Case>{{0, "今日9点"}, {8, "今日9点"}, {9, "今日21点"}, {20, "今日21点"}, {21, "明日9点"}}) {
        EXPECT_EQ(QMShopScene::refreshTimeText(c.hour), c.text) << c.hour;
    }
}

TEST_F(ShopTest, TheOfferIsAskedForOnlyOnceARefreshTimeHasPassed) {
    stock(SHOP_TRAVEL, 3);
    // Refreshes come at 9 and 21, at most twelve hours apart, so two days back has a refresh time
    // in between whatever hour the clock shows.
    lastRefreshAt(SHOP_TRAVEL, static_cast<int>(deviceNow) - 2 * 86400); // long ago
    QMShopScene* shop = enterShop(SHOP_TRAVEL);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(sent(19), 1);

    lastRefreshAt(SHOP_TRAVEL, static_cast<int>(deviceNow)); // what the reply's records bring
    // The reply has no body, which is why the record above is written by hand before the shop is
    // entered again.
    backend.replyLast(replyOf({response(19, 0)}));
    shop->onBtnReturnClick(nullptr);
    frames(2);
    ASSERT_NE(enterShop(SHOP_TRAVEL), nullptr);
    // Still the one request of the first entry; the second entry added none.
    EXPECT_EQ(sent(19), 1) << "the stored offer is shown within the same refresh period";
}

TEST_F(ShopTest, EightItemsFitOnePageAndANinthAddsASecond) {
    // A refresh stamped now keeps the shop from asking for a new offer, so the stocked one stays.
    lastRefreshAt(SHOP_TRAVEL, static_cast<int>(deviceNow));
    stock(SHOP_TRAVEL, 8);
    QMShopScene* shop = enterShop(SHOP_TRAVEL);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->getPrePageButton()->isVisible());
    EXPECT_FALSE(shop->getNextPageButton()->isVisible());
    EXPECT_EQ(shop->getPageFlag(), nullptr);
    EXPECT_TRUE(shop->getPageFlagHolder()->getChildren().empty());

    // One item beyond a full page of eight: two pages, the second with a single card.
    stock(SHOP_TRAVEL, 9);
    shop->refreshUI();
    EXPECT_TRUE(shop->getNextPageButton()->isVisible());
    ASSERT_NE(shop->getPageFlag(), nullptr);
    EXPECT_EQ(shop->getPageFlagHolder()->getChildren().size(), 3u) << "two dots and the flag";
    // With two pages the dots stand 65 apart around the holder's centre, so the flag moves between
    // -32.5 and 32.5.
    EXPECT_FLOAT_EQ(shop->getPageFlag()->getPositionX(), -32.5f);

    shop->onBtnNextPageClick(nullptr);
    frames(30); // the card turn
    EXPECT_EQ(shop->getPage(), 2);
    EXPECT_TRUE(shop->getItemNode(0)->isVisible());
    // Page 2 starts at item (2 - 1) x 8 + 0 = 8, the ninth. The other seven cards have no item and
    // must hide.
    EXPECT_EQ(shop->getItemNode(0)->getIndex(), 8);
    for (int k = 1; k < QMShopScene::kPerPage; ++k) EXPECT_FALSE(shop->getItemNode(k)->isVisible()) << k;
    EXPECT_FLOAT_EQ(shop->getPageFlag()->getPositionX(), 32.5f);

    shop->onBtnNextPageClick(nullptr);
    EXPECT_EQ(shop->getPage(), 2) << "no page after the last";
    shop->onBtnPrePageClick(nullptr);
    frames(30);
    EXPECT_EQ(shop->getPage(), 1);
    // This card was hidden on page 2 and has to come back with its item.
    EXPECT_TRUE(shop->getItemNode(7)->isVisible());
}

TEST_F(ShopTest, ABuyIsConfirmedAndItsReplyMarksTheNodeOfTheCurrentPage) {
    lastRefreshAt(SHOP_TRAVEL, static_cast<int>(deviceNow));
    stock(SHOP_TRAVEL, 10);
    QMShopScene* shop = enterShop(SHOP_TRAVEL);
    ASSERT_NE(shop, nullptr);
    shop->onBtnNextPageClick(nullptr);
    frames(30);

    // Card 1 on page 2 shows item 8 + 1 = 9, the last of the ten.
    shop->getItemNode(1)->onBtnBuyClick(nullptr);
    QMCommonDialog* confirm = dialogOn(shop);
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(tap(confirm->getOkButton()));
    frames(30);
    const auto body = lastBody<pb::ReqShopBuyData>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->shoptype(), SHOP_TRAVEL);
    EXPECT_EQ(body->idx(), 10) << "item 9 (0-based) is idx 10";

    struct Case {
        int code;
        const char* toast;
        bool sold;
    };
    // Success stands last, so the sold look it leaves can be checked after the loop.
    for (const Case& c : std::vector<Case>{{101, "货币不足。", false},
                                           {102, "商品已售罄。", false},
                                           {103, "未知错误。", false},
                                           {0, "兑换成功！", true}}) {
        SCOPED_TRACE(c.code);
        // A new shared interface for each case, since exactly one toast is expected below.
        QMSharedInterface::resetInstance();
        shop->getItemNode(1)->setEnable(true);
        if (c.code != 101) { // the first answer goes to the request the dialog sent
            // A reply needs an open request. The dialog's own was used up by the first case, so
            // later cases send a copy of its body.
            auto again = std::make_unique<pb::ReqShopBuyData>(*body);
            http()->send(RequestId::ReqShopBuy, std::move(again), true);
        }
        backend.replyLast(replyOf({response(48, c.code)}));
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_EQ(shop->getItemNode(1)->isEnable(), !c.sold);
    }
    EXPECT_TRUE(shop->getItemNode(1)->getSoldOutText()->isVisible());
    EXPECT_FALSE(shop->getItemNode(1)->getBuyButton()->isEnabled());
}

TEST_F(ShopTest, CardsTakeNoTapWhileTheyTurnAndTheSoldLookLandsOnTheBoughtItem) {
    lastRefreshAt(SHOP_TRAVEL, static_cast<int>(deviceNow));
    stock(SHOP_TRAVEL, 16);
    QMShopScene* shop = enterShop(SHOP_TRAVEL);
    ASSERT_NE(shop, nullptr);
    // Cards are reused across pages: this one shows item 2 on page 1 and item 8 + 2 = 10 on page
    // 2.
    QMShopItemNode* card = shop->getItemNode(2);

    shop->onBtnNextPageClick(nullptr);
    frames(2); // the card still shows item 2, on its way to item 10
    ASSERT_TRUE(card->isTurning());
    // The tap itself goes through; that the card refused it shows only in the absence of a dialog.
    ASSERT_TRUE(tap(card->getBuyButton()));
    EXPECT_EQ(dialogOn(shop), nullptr) << "a turning card takes no tap";
    frames(30);
    ASSERT_FALSE(card->isTurning());
    ASSERT_EQ(card->getIndex(), 10);

    ASSERT_TRUE(tap(card->getBuyButton()));
    QMCommonDialog* confirm = dialogOn(shop);
    ASSERT_NE(confirm, nullptr);
    frames(30);
    ASSERT_TRUE(tap(confirm->getOkButton()));
    const auto body = lastBody<pb::ReqShopBuyData>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->idx(), 11) << "item 10, the one the card shows";

    // The player turns back to page 1 before the reply lands.
    shop->onBtnPrePageClick(nullptr);
    frames(30);
    // The card in the bought item's place now shows item 2, so marking by place alone would mark
    // the wrong item.
    ASSERT_EQ(card->getIndex(), 2);
    backend.replyLast(replyOf({response(48, 0)}));
    frames(1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"兑换成功！"});
    for (int k = 0; k < QMShopScene::kPerPage; ++k) EXPECT_TRUE(shop->getItemNode(k)->isEnable()) << k;

    shop->onBtnNextPageClick(nullptr);
    frames(30);
    EXPECT_FALSE(card->isEnable()) << "item 10 shows as sold when its page comes back";
    EXPECT_TRUE(card->getSoldOutText()->isVisible());
    // Its neighbour shows item 11 and must stay on sale.
    EXPECT_TRUE(shop->getItemNode(3)->isEnable());
}

TEST_F(ShopTest, PricesShowTheirCurrencyAndTheArenaShopShowsHonour) {
    lastRefreshAt(SHOP_PVP, static_cast<int>(deviceNow));
    stock(SHOP_PVP, 2, CURRENCY_HONOR);
    QMShopScene* shop = enterShop(SHOP_PVP);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shows(shop->getItemNode(0)->getPriceIcon(), "p_honor_coin.png"));
    EXPECT_EQ(shop->getItemNode(0)->getPriceText()->getString(), "10");
    EXPECT_EQ(shop->getTopLabel(0)->getLabelType(), TopLabelNodeType_Honor);
    EXPECT_FALSE(shop->getTopLabel(1)->isVisible());
    EXPECT_NE(shop->getNpc(), nullptr);

    // Switching the type of a running shop swaps labels and figure at once; no frame runs before
    // the checks.
    shop->setShopType(SHOP_TRAVEL);
    EXPECT_EQ(shop->getTopLabel(0)->getLabelType(), TopLabelNodeType_Coin);
    EXPECT_EQ(shop->getTopLabel(1)->getLabelType(), TopLabelNodeType_Gem);
    EXPECT_EQ(shop->getNpc(), nullptr);
}

TEST_F(ShopTest, AHandRefreshCostsDiamondsWhileRefreshesAreLeft) {
    lastRefreshAt(SHOP_TRAVEL, static_cast<int>(deviceNow));
    stock(SHOP_TRAVEL, 4);
    QMShopScene* shop = enterShop(SHOP_TRAVEL);
    ASSERT_NE(shop, nullptr);
    // Read from the config, so the test follows a changed price.
    const int cost = QMDataManager::getInstance()->m_GameConfig->getInt32("ShopRefreshCost_Travel");

    refreshesUsed(3, 3);
    shop->onBtnRefreshClick(nullptr);
    QMCommonDialog* notice = dialogOn(shop);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->getCancelButton()->isVisible()) << "a notice with one button";
    // Taken away by hand so that dialogOn cannot find this notice again in the next step.
    notice->removeFromParent();

    refreshesUsed(1, 3);
    // One diamond short. The dialog still opens, with its cost in red, and the shortage is
    // reported on OK without sending a request.
    setDiamonds(cost - 1);
    shop->onBtnRefreshClick(nullptr);
    QMCommonDialog* ask = dialogOn(shop);
    ASSERT_NE(ask, nullptr);
    auto* costLabel = ask->getContentHolder()->findDescendantByName<engine::Label>("lbl_cost");
    ASSERT_NE(costLabel, nullptr);
    EXPECT_EQ(costLabel->getString(), std::to_string(cost));
    EXPECT_EQ(costLabel->getTextColor(), engine::Color4B(255, 0, 0, 255));
    ASSERT_TRUE(tap(ask->getOkButton()));
    frames(30);
    EXPECT_EQ(sent(47), 0);
    EXPECT_EQ(toasts(), std::vector<std::string>{"钻石不足。"});

    // Exactly the cost is enough, so the check must not ask for more than that.
    setDiamonds(cost);
    shop->onBtnRefreshClick(nullptr);
    ASSERT_TRUE(tap(dialogOn(shop)->getOkButton()));
    frames(30);
    ASSERT_EQ(sent(47), 1);
    EXPECT_EQ(lastBody<pb::ReqRefreshShopData>()->shoptype(), SHOP_TRAVEL);
}

} // namespace
} // namespace screentest
