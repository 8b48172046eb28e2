// The top-up screen and the quick top-up dialog: what each item shows, the
// rows of the table, taps against drags, and what a confirmed purchase does.

#include "support/ScreenTestKit.h"

#include "Classes/Screens/TopUp/QMChargeGrid.h"
#include "Classes/Screens/TopUp/QMChargeScene.h"
#include "Classes/Screens/TopUp/QMQuickChargeDialog.h"
#include "Classes/Screens/Vip/QMVipInfoNode.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchInjector.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/Text.h"

#include <fstream>

namespace screentest {
namespace {

// Checks the top-up scene and the quick dialog, which both show purchasable items as QMChargeGrid
// nodes filled from the pay code table. The scene lays them out in table rows of four, the dialog
// shows at most three. A tap on a grid posts an order, request 61, while a finished purchase is
// announced separately as EVENT_PAY_RESULT through the observer centre. The tests raise that event
// themselves, so the reactions to it need no order or reply first.
class TopUpTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Has to be in the cache before a grid looks up its price icon by name.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/common.plist");
    }
    // Picks the grids among a cell's direct children and keeps their order, so the index in the
    // result is the column.
    static std::vector<QMChargeGrid*> gridsOf(engine::Node* cell) {
        std::vector<QMChargeGrid*> grids;
        for (engine::Node* child : cell->getChildren()) {
            if (auto* grid = dynamic_cast<QMChargeGrid*>(child)) grids.push_back(grid);
        }
        return grids;
    }
    int orders() const {
        int n = 0;
        for (int id : backend.postedIds()) n += id == 61;
        return n;
    }
    QMChargeScene* runChargeScene() {
        QMChargeScene* charge = QMChargeScene::create();
        if (!charge) return nullptr;
        engine::Director::getInstance()->replaceScene(charge);
        frames(2);
        return charge;
    }
    // Passes the address of its own parameter, which is valid only during the call. Observers must
    // read the id inside notify and not keep the pointer.
    static void confirmPurchase(int payCodeId) { ObserverCenter::getInstance()->notify(EVENT_PAY_RESULT, &payCodeId); }
};

TEST_F(TopUpTest, PricesAreShownExactly) {
    struct Case {
        int hundredths;
        const char* text;
    };
    // Whole amounts drop the decimals, others keep two digits: 650 gives 6.50 and not 6.5, and 5
    // gives 0.05.
    for (const Case& c : std::vector<Case>{{600, "6"}, {599, "5.99"}, {650, "6.50"}, {5, "0.05"}, {0, "0"}}) {
        EXPECT_EQ(QMChargeGrid::priceText(c.hundredths), c.text) << c.hundredths;
    }
}

TEST_F(TopUpTest, AGridShowsItsItemAndPrice) {
    struct Case {
        int payCodeId;
        const char* count;
        const char* kind;
        const char* price;
    };
    for (const Case& c : std::vector<Case>{{100001, "60", "钻石", "6"}, {100008, "120", "体力", "12"}}) {
        SCOPED_TRACE(c.payCodeId);
        QMChargeGrid* grid = QMChargeGrid::create();
        ASSERT_NE(grid, nullptr);
        // The grid is in no scene and no frame runs, so setInfo must do both the texts and the
        // layout itself.
        grid->setInfo(c.payCodeId);
        EXPECT_EQ(grid->getNumText()->getString(), c.count);
        EXPECT_EQ(grid->getTypeText()->getString(), c.kind);
        EXPECT_EQ(grid->getPriceText()->getString(), c.price);
        EXPECT_EQ(grid->getPriceIcon()->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("c_rmb.png"));
        // Count and kind sit side by side around the centre.
        const float d = grid->getNumText()->getContentSize().width + grid->getTypeText()->getContentSize().width;
        // With widths of 40 and 60, d is 100 and the two texts stand at -50 and 50.
        EXPECT_FLOAT_EQ(grid->getNumText()->getPositionX(), -d / 2);
        EXPECT_FLOAT_EQ(grid->getTypeText()->getPositionX(), d / 2);
        // The tap test relies on this size: it aims at (90, 130), the middle of a grid.
        EXPECT_EQ(grid->getContentSize(), engine::Size(180, 260));
    }
}

TEST_F(TopUpTest, ItemsFillRowsOfFour) {
    // Rounds up: 9 items fill two rows and start a third, 8 fill exactly two, and none give no
    // row.
    EXPECT_EQ(QMChargeScene::rowsFor(9), 3);
    EXPECT_EQ(QMChargeScene::rowsFor(8), 2);
    EXPECT_EQ(QMChargeScene::rowsFor(0), 0);

    QMChargeScene* charge = runChargeScene();
    ASSERT_NE(charge, nullptr);
    const int items = static_cast<int>(charge->getItems().size());
    ASSERT_EQ(items, 5) << "the sample shop 1";
    ASSERT_EQ(charge->numberOfCellsInTableView(charge->getTable()), 2);
    // Asks the scene for its rows directly, as the table would, so the second row is checked
    // whether or not it is scrolled into view.
    const auto first = gridsOf(charge->tableCellAtIndex(charge->getTable(), 0));
    const auto last = gridsOf(charge->tableCellAtIndex(charge->getTable(), 1));
    ASSERT_EQ(first.size(), 4u);
    // The fifth item stands alone; the free places of the row get no grid.
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(first[3]->getPosition(), engine::Vec2(700, 150));
    // Row 1, column 0 is item 1 x 4 + 0 = 4.
    EXPECT_EQ(last[0]->getPayCodeId(), charge->getItems()[4]);
}

TEST_F(TopUpTest, ATapBuysAndADragOfTheListDoesNot) {
    QMChargeScene* charge = runChargeScene();
    ASSERT_NE(charge, nullptr);
    // Kept so that the list can be put back after the drag.
    const engine::Vec2 top = charge->getTable()->getContentOffset();
    // The table holds cells only for rows in view, so the first row must be there before its grids
    // are read.
    ASSERT_NE(charge->getTable()->cellAtIndex(0), nullptr);
    const auto shown = gridsOf(charge->getTable()->cellAtIndex(0));
    ASSERT_FALSE(shown.empty());
    QMChargeGrid* grid = shown[0];
    const engine::Vec2 centre = grid->convertToWorldSpace(engine::Vec2(90, 130));

    // 120 is less than half the grid's height of 130, so the finger would lift over the same grid
    // even if the list stood still. It is the movement that must rule out a purchase.
    touch->drag(centre, centre + engine::Vec2(0, 120), 6);
    frames(1);
    EXPECT_EQ(orders(), 0) << "the list scrolled under the finger";

    charge->getTable()->setContentOffset(top);
    frames(1);
    // Worked out again from the restored list, since a world position depends on the scroll
    // offset.
    const engine::Vec2 again = grid->convertToWorldSpace(engine::Vec2(90, 130));
    touch->tap(again);
    frames(1);
    ASSERT_EQ(orders(), 1);
    EXPECT_EQ(lastBody<pb::ReqPayOrderNumData>()->id(), grid->getPayCodeId());
}

TEST_F(TopUpTest, AConfirmedPurchaseRedrawsTheVipProgress) {
    QMChargeScene* charge = runChargeScene();
    ASSERT_NE(charge, nullptr);
    EXPECT_FLOAT_EQ(charge->getVipNode()->getBar()->getPercent(), 0);
    const int need = QMDataManager::getInstance()->m_VipConfig->getVipNeed(1);
    // Set before the event, which carries only the pay code: the bar is redrawn from the points
    // stored at that moment.
    player()->m_BaseInfo->set_vippoint(need / 2);
    confirmPurchase(100001);
    // Repeats the integer halving. For a need of 5 the points are 2 and the bar stands at 40, not
    // 50.
    EXPECT_FLOAT_EQ(charge->getVipNode()->getBar()->getPercent(), (need / 2) * 100.0f / need);
}

TEST_F(TopUpTest, TheQuickDialogOffersTheFirstThreeItemsAndLeavesAfterAPurchase) {
    auto* quick = openOnScene(QMQuickChargeDialog::create());
    ASSERT_NE(quick, nullptr);
    const engine::RefPtr<QMQuickChargeDialog> kept(quick); // read after it removed itself
    // The sample shop 1 has five items, so the dialog cuts the list.
    ASSERT_EQ(quick->getGrids().size(), 3u);
    EXPECT_EQ(quick->getGrids()[2]->getPositionX(), 360);
    EXPECT_FLOAT_EQ(quick->getGrids()[0]->getScale(), 0.8f);

    confirmPurchase(100001);
    // Closing takes some frames; the parent is checked after them.
    frames(30);
    EXPECT_EQ(quick->getParent(), nullptr);
}

TEST_F(TopUpTest, TheQuickDialogWithTwoItemsShowsTwo) {
    const std::string file = ::testing::TempDir() + "/two_items.json";
    // The unnamed stream closes at the end of this statement, so the file is fully written before
    // it is read. The third item belongs to shop 3 and must not fill the dialog's free place.
    std::ofstream(file) << R"([
        {"id": 100001, "shopId": 1, "itemType": 5, "itemSubType": 2, "count": 60, "price": 600},
        {"id": 100002, "shopId": 1, "itemType": 5, "itemSubType": 2, "count": 300, "price": 3000},
        {"id": 100007, "shopId": 3, "itemType": 0, "itemSubType": 0, "count": 30, "price": 2500}])";
    // Swapped in before the dialog is created, which takes its items from this table.
    QMDataManager::getInstance()->m_PayCodeInfo = std::make_unique<QMPayCodeInfo>();
    ASSERT_TRUE(QMDataManager::getInstance()->m_PayCodeInfo->ReadInfoFromJsonFile(file));
    auto* quick = openOnScene(QMQuickChargeDialog::create());
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->getGrids().size(), 2u);
}

TEST_F(TopUpTest, ATouchOutsideTheFrameClosesTheQuickDialog) {
    auto* quick = openOnScene(QMQuickChargeDialog::create());
    ASSERT_NE(quick, nullptr);
    const engine::RefPtr<QMQuickChargeDialog> kept(quick); // read after it removed itself
    touch->tap(engine::Vec2(640, 360)); // on the frame
    // The same wait as after the closing tap below, so a dialog that was on its way out would be
    // gone by now.
    frames(30);
    EXPECT_NE(quick->getParent(), nullptr);
    touch->tap(engine::Vec2(40, 40)); // outside it
    frames(30);
    EXPECT_EQ(quick->getParent(), nullptr);
}

} // namespace
} // namespace screentest
