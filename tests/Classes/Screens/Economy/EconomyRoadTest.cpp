// The economy dialogs and screens against the development server through the
// game's own transport, frame by frame: a rename (free, then paid), a gift
// code, a free and a paid summon, a shop purchase, quest claims and a top-up
// paid through the desktop host, each reply read back in the screen and the
// player state.

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Host/QMDesktopHost.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "Classes/Net/Sdk/SdkManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Screens/Gacha/QMGashaponScene.h"
#include "Classes/Screens/Quest/QMQuestListNode.h"
#include "Classes/Screens/Quest/QMQuestListScene.h"
#include "Classes/Screens/Gacha/QMGashponSuccessDialog.h"
#include "Classes/Screens/Rank/QMChangeNameDialog.h"
#include "Classes/Screens/Rank/QMRewardCodeDialog.h"
#include "Classes/Screens/Shop/QMShopItemNode.h"
#include "Classes/Screens/Shop/QMShopScene.h"
#include "Classes/Screens/TopUp/QMChargeGrid.h"
#include "Classes/Screens/TopUp/QMChargeScene.h"
#include "Classes/Screens/Vip/QMVipInfoNode.h"
#include "e2e/transport/DevServerStack.h"
#include "engine/app/Director.h"
#include "engine/input/TouchInjector.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TextField.h"
#include "support/TestServerOptions.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;
// The code exists only in the options built in SetUp. Redeeming it gives a new player the diamonds
// that the paid steps need.
constexpr const char* kGiftCode = "ECONOMY";

class EconomyRoadTest : public transporttest::DevServerStack {
protected:
    void SetUp() override {
        DevServerStack::SetUp();
        // The base fixture has already started a server without the gift code. It is stopped and
        // replaced by one built from options that carry the code, and this has to be done before
        // the login so that the player belongs to the new server.
        server->stop();
        auto options = enginetest::testServerOptions(7);
        options.giftCodes[kGiftCode] =
            R"([{"mainType":5,"subType":2,"count":5000},{"mainType":5,"subType":1,"count":200000}])";
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(server->start());
        engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR});
        engine::registerWidgetReaders();
        QMGuideState::setQuery(nullptr);
        QMDataManager::getInstance()->preLoad();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/common.plist");
        http()->setUi(nullptr); // the game's own dialogs and toasts
        // Login comes last, after the assets, widget readers, data tables and common sprite frames
        // are loaded, since the scenes it enters may draw on them. The scene left running is kept
        // as the parent for the dialogs.
        loginAndEnter();
        scene = engine::Director::getInstance()->getRunningScene();
    }
    // The host is a member of this fixture and is registered by address, so the registration is
    // cleared before the member is destroyed. Resetting the device info drops the channel that the
    // top-up test sets.
    void TearDown() override {
        SdkManager::resetInstance();
        JniFunc::setHost(nullptr);
        engine::DeviceInfo::resetInstance();
        DevServerStack::TearDown();
    }
    static PlayerNetData* player() { return PlayerNetData::getInstance(); }
    static int64_t diamonds() { return player()->getCurrency(CURRENCY_DIAMOND); }
    // Adds its dialog to the stored scene, so tests call it before they replace that scene. It
    // returns once the diamonds have risen, and a balance read afterwards already includes the
    // gift. A fatal assertion in here leaves only this helper, not the test that called it.
    void redeemGift() {
        auto* dialog = QMRewardCodeDialog::create();
        ASSERT_NE(dialog, nullptr);
        scene->addChild(dialog, 10);
        dialog->open();
        // The frames let the dialog finish opening before it is used; the same wait follows the
        // close.
        director()->stepFrames(30);
        dialog->getInput()->setString(kGiftCode);
        const int64_t before = diamonds();
        dialog->onClickBtnOkCallback(nullptr);
        ASSERT_TRUE(runUntil([&] { return diamonds() > before; }));
        EXPECT_EQ(dialog->getInput()->getString(), "");
        dialog->close();
        director()->stepFrames(30);
    }
    // Wins chapter 1 stage 1 the way the battle scene reports it: start, then the result.
    void winFirstStage() {
        auto start = std::make_unique<pb::ReqStartStoryData>();
        start->set_storytype(STORY_NORMAL);
        start->set_chapterid(110001);
        start->set_stageid(1);
        http()->send(pb::ReqStartStory, std::move(start), true);
        // The result is sent only when no request is live any more, so the server has handled the
        // start before it hears of the win.
        ASSERT_TRUE(runUntil([&] { return http()->liveCount() == 0; }));
        auto result = std::make_unique<pb::ReqSubmitStoryResultData>();
        result->set_storytype(STORY_NORMAL);
        result->set_chapterid(110001);
        result->set_stageid(1);
        result->set_lefthp(100);
        result->set_iswin(true);
        http()->send(pb::ReqSubmitStoryResult, std::move(result), true);
        ASSERT_TRUE(runUntil([&] { return http()->liveCount() == 0; }));
    }
    // Each call builds a new screen from the player state at that moment and makes it the running
    // scene, so a pointer from an earlier call should not be used afterwards.
    QMQuestListScene* enterQuests() {
        auto* quests = QMQuestListScene::create();
        EXPECT_NE(quests, nullptr);
        if (!quests) return nullptr;
        director()->replaceScene(quests);
        director()->stepFrames(2);
        return quests;
    }
    // The row of a quest among the rows the table shows, or null.
    static QMQuestListNode* rowOf(QMQuestListScene* quests, int questId) {
        engine::ui::TableView* table = quests->getTable();
        // The search begins at row 1, so row 0 is never looked at. Quests outside the rows that
        // currently have a cell are not found, even when they are in the list.
        for (int idx = 1; idx < table->getNumberOfCells(); ++idx) {
            engine::ui::TableViewCell* cell = table->cellAtIndex(idx);
            // A row without a cell gives null, and the empty vector turns that into a loop with no
            // steps. The range-for keeps the temporary vector alive until the loop ends.
            for (engine::Node* child : cell ? cell->getChildren() : std::vector<engine::Node*>{}) {
                auto* row = dynamic_cast<QMQuestListNode*>(child);
                if (row && row->getQuestId() == questId) return row;
            }
        }
        return nullptr;
    }
    engine::Scene* scene = nullptr;
    QMDesktopHost host; // pays every order it is handed, as the publisher would
};

TEST_F(EconomyRoadTest, TheFirstRenameIsFreeAndTheSecondCostsDiamonds) {
    // The gift pays for the second rename. It is redeemed first so that the balance read below
    // moves only through renames.
    redeemGift();
    auto* dialog = QMChangeNameDialog::create();
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog, 10);
    dialog->open();
    director()->stepFrames(2);
    EXPECT_TRUE(dialog->getFreeTip()->isVisible());

    const int64_t before = diamonds();
    dialog->getNameField()->setString("初来乍到");
    dialog->onClickSure(nullptr);
    // The new name shows that the player state has taken the reply, and the cost tip shows that
    // the dialog has too. Only after both is the balance compared, so a late charge is less likely
    // to be missed.
    ASSERT_TRUE(runUntil([] { return player()->m_BaseInfo->nickname() == "初来乍到"; }));
    ASSERT_TRUE(runUntil([&] { return dialog->getCostTip()->isVisible(); }));
    EXPECT_EQ(diamonds(), before) << "the first rename is free";

    // The price is read from the same game configuration the client loads, so a changed table does
    // not break the test.
    const int cost = QMDataManager::getInstance()->m_GameConfig->getInt32("ChangeNameCostGem");
    dialog->getNameField()->setString("身经百战");
    dialog->onClickSure(nullptr);
    ASSERT_TRUE(runUntil([] { return player()->m_BaseInfo->nickname() == "身经百战"; }));
    EXPECT_EQ(diamonds(), before - cost);
}

TEST_F(EconomyRoadTest, AFreeSummonThenAPaidOneRevealTheirResults) {
    redeemGift();
    auto* gacha = QMGashaponScene::create();
    ASSERT_NE(gacha, nullptr);
    director()->replaceScene(gacha);
    director()->stepFrames(2);
    ASSERT_EQ(gacha->getSingleMode(), 1) << "a new player's first single summon is free";

    // This balance serves for both summons: the free one must leave it untouched, so the paid one
    // is measured from the same figure.
    const int64_t before = diamonds();
    gacha->onClickYiCiGashponBt(nullptr);
    ASSERT_TRUE(runUntil([&] { return gacha->getResultDialog()->isOpen(); }));
    EXPECT_EQ(gacha->getResultDialog()->getMode(), 1);
    EXPECT_EQ(diamonds(), before);
    EXPECT_EQ(gacha->getSingleMode(), 2) << "the free summon is spent";

    // The first result has to be dismissed and given time to close, because the same dialog shows
    // the next one.
    gacha->onClickSureDialogBt(nullptr);
    director()->stepFrames(30);
    gacha->onClickShiCiGashponBt(nullptr);
    // Being open is not enough, since the dialog was open a moment ago for the single summon. Mode
    // 2 marks the ten-fold result, where mode 1 was the single one.
    ASSERT_TRUE(
        runUntil([&] { return gacha->getResultDialog()->isOpen() && gacha->getResultDialog()->getMode() == 2; }));
    EXPECT_EQ(diamonds(), before - QMDataManager::getInstance()->m_GameConfig->getInt32("Gashpon_Gem_X10"));
    // The sure button is enabled again only when the reveal has played out, which takes longer
    // than a reply, hence the wider limit of 20 seconds. By then all ten results must have been
    // revealed.
    ASSERT_TRUE(
        runUntil([&] { return gacha->getResultDialog()->getSureButton()->isEnabled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(gacha->getResultDialog()->getRevealed(), 10u);
}

TEST_F(EconomyRoadTest, AShopPurchaseMarksTheItemSold) {
    redeemGift();
    auto* shop = QMShopScene::createScene();
    ASSERT_NE(shop, nullptr);
    shop->setShopType(SHOP_TRAVEL);
    director()->pushScene(shop);
    // The first item node becomes visible some frames after the screen is pushed, so the test
    // waits for it before reading whether it can be bought.
    ASSERT_TRUE(runUntil([&] { return shop->getItemNode(0)->isVisible(); }));
    QMShopItemNode* item = shop->getItemNode(0);
    ASSERT_TRUE(item->isEnable());

    // Buying does not send anything by itself here: it puts a confirmation dialog among the shop's
    // children, and the purchase goes on from its OK button.
    item->onBtnBuyClick(nullptr);
    QMCommonDialog* confirm = nullptr;
    for (engine::Node* child : shop->getChildren()) {
        if (auto* d = dynamic_cast<QMCommonDialog*>(child)) confirm = d;
    }
    ASSERT_NE(confirm, nullptr);
    // The dialog gets 30 frames to open, because the tap below is a real touch at the button's
    // position on screen.
    director()->stepFrames(30);
    engine::TouchInjector touch(*director()->getEventDispatcher());
    ASSERT_TRUE(touch.tapNode(confirm->getOkButton()));
    ASSERT_TRUE(runUntil([&] { return !item->isEnable(); }));
    // The greyed-out node is only the view. The stored record is checked too, since a rebuilt
    // screen would be filled from it.
    const auto* stored = player()->getShopItem(SHOP_TRAVEL, 0);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->issold());
}

TEST_F(EconomyRoadTest, AQuestCompletedByAStageWinIsClaimedFromTheList) {
    winFirstStage();
    // The stage win reaches the quest through the server, so the test waits for the progress to
    // show in the player state before it builds the list.
    ASSERT_TRUE(runUntil([] { return player()->getQuestProgress(1) >= 1; }));

    QMQuestListScene* quests = enterQuests();
    QMQuestListNode* first = rowOf(quests, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isComplete());
    // The balance is read just before the claim, after the stage win has paid its own rewards, so
    // a rise can be put down to the quest.
    const int64_t gold = player()->getCurrency(CURRENCY_GOLD);
    first->onBtnClick(nullptr);
    ASSERT_TRUE(runUntil([&] { return player()->getCurrency(CURRENCY_GOLD) > gold; })) << "the quest's rewards";
    for (int id : quests->getList(1)) EXPECT_NE(id, 1) << "a claimed quest leaves the list";
}

// Two claims one after the other, then away from the quest screen and back: neither claimed quest comes back.
// The list is built from the player state alone, which reads each quest as claimed because the server's
// refreshed records stand ahead of the claim's own reply.
TEST_F(EconomyRoadTest, ClaimedQuestsStayClaimedAfterTheNextClaimAndOnReturning) {
    winFirstStage(); // quest 1 (clear stage 1); quest 8 (log in) is complete since the entry
    QMQuestListScene* quests = enterQuests();
    // The order matters: the claim of quest 8 is what could bring quest 1 back, so both are
    // checked only after the second claim.
    for (int id : {1, 8}) {
        SCOPED_TRACE(id);
        if (id == 8) quests->setTargetList(3); // the daily tab shows it first
        QMQuestListNode* row = rowOf(quests, id);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->isComplete());
        const int64_t gold = player()->getCurrency(CURRENCY_GOLD);
        row->onBtnClick(nullptr);
        // Gold alone may rise before the last reply is in. Waiting for no live request as well
        // keeps the two claims from overlapping.
        ASSERT_TRUE(runUntil([&] { return player()->getCurrency(CURRENCY_GOLD) > gold && http()->liveCount() == 0; }));
    }
    // Looks in list 1 whichever tab is shown, so switching to tab 3 for the second claim does not
    // affect the answer.
    auto listed = [](QMQuestListScene* q, int id) {
        const auto& all = q->getList(1);
        return std::find(all.begin(), all.end(), id) != all.end();
    };
    for (int id : {1, 8}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(listed(quests, id)) << "after both claims";
        ASSERT_NE(player()->getQuestRecord(id), nullptr);
        EXPECT_EQ(player()->getQuestRecord(id)->state(), 2) << "the client's record reads claimed";
    }
    // Quest 2 was not claimed and must still be there. Without this, an empty list would pass the
    // checks above.
    EXPECT_TRUE(listed(quests, 2));

    // An empty scene in between makes the old quest screen leave before a new one is built.
    director()->replaceScene(engine::Scene::create());
    director()->stepFrames(2);
    QMQuestListScene* again = enterQuests();
    for (int id : {1, 8}) EXPECT_FALSE(listed(again, id)) << id << " on returning";
    EXPECT_EQ(again->getList(1).size(), 6u);
    // One request for each claim: the count would be higher if either had been sent again.
    EXPECT_EQ(server->requestCount(46), 2u) << "nothing was refused";
}

// The VIP bar asks for "再消费%d元即可晋升" with the points still missing, so a top-up moves it by its price in 元:
// the 30 元 item, tapped on the top-up screen and paid through the host, takes a VIP-0 player from 0 of 60 to 30.
TEST_F(EconomyRoadTest, ATopUpMovesTheVipBarByItsPriceInYuan) {
    // The pay code of the 30 元 item, used to pick its grid from the table.
    constexpr int kThirtyYuan = 100002;
    engine::DeviceInfo::getInstance()->setChannel(JniFunc::CHANNEL_OWN);
    // The address is handed over as a function, so it is looked up when the host asks for it. The
    // host is set up and registered before the screen exists, so the tap already finds it.
    host.setBaseAddressProvider([] { return HttpTool::getInstance()->getBaseAddress(); });
    JniFunc::setHost(&host);
    auto* charge = QMChargeScene::create();
    ASSERT_NE(charge, nullptr);
    director()->replaceScene(charge);
    director()->stepFrames(2);
    QMVipInfoNode* vip = charge->getVipNode();
    ASSERT_NE(vip, nullptr);
    ASSERT_EQ(vip->getLeftText()->getString(), "再消费60元即可晋升");
    ASSERT_EQ(vip->getProgressText()->getString(), "0/60");

    QMChargeGrid* grid = nullptr;
    // One table row holds several grids, so the item is found by its pay code and not by its
    // position.
    for (engine::Node* child : charge->getTable()->cellAtIndex(0)->getChildren()) {
        auto* g = dynamic_cast<QMChargeGrid*>(child);
        if (g && g->getPayCodeId() == kThirtyYuan) grid = g;
    }
    ASSERT_NE(grid, nullptr);
    engine::TouchInjector touch(*director()->getEventDispatcher());
    ASSERT_TRUE(touch.tapNode(grid));
    // The points show that the payment was credited, and no live request means the follow-up
    // traffic is over. Two more frames then let the bar redraw.
    ASSERT_TRUE(runUntil([&] { return player()->m_BaseInfo->vippoint() > 0 && http()->liveCount() == 0; }));
    director()->stepFrames(2);
    // One tap must lead to exactly one order, or the player would pay twice.
    EXPECT_EQ(host.payCalls(), 1);
    EXPECT_EQ(player()->m_BaseInfo->vippoint(), 30);
    // 30 points of 60 are reached, and the text names the other 60 - 30 = 30.
    EXPECT_EQ(vip->getProgressText()->getString(), "30/60");
    EXPECT_EQ(vip->getLeftText()->getString(), "再消费30元即可晋升");
}

} // namespace
