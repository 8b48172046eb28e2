/*
 * Builds the top-up screen and serves as the data source of its own item table. init copies the
 * pay-code ids of the shop into items_ before the table loads, because the row count and the cells
 * are derived from that list. Each cell holds up to kColumns tiles, and tapping one hands its id
 * to SdkManager. The payment result comes back separately as an event, which refreshes the VIP
 * node.
 */
#include "Classes/Screens/TopUp/QMChargeScene.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/Widgets/QMBackgroudLayer.h"
#include "Classes/Net/Ui/QMTopLabelNode.h"
#include "Classes/Net/Sdk/SdkManager.h"
#include "Classes/Screens/TopUp/QMChargeGrid.h"
#include "Classes/Screens/Vip/QMVipInfoNode.h"
#include "engine/layout/LayoutReader.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

engine::Scene* QMChargeScene::createScene() { return create(); }

QMChargeScene* QMChargeScene::create() { return engine::makeAutoreleased<QMChargeScene>(); }

QMChargeScene::QMChargeScene() {
    // Registered here and removed in the destructor rather than in onEnter and onExit, so a
    // payment confirmed while the scene is not running still reaches it.
    ObserverCenter::getInstance()->addObserver(this, &QMChargeScene::onPaySuccess, EVENT_PAY_RESULT);
}

QMChargeScene::~QMChargeScene() { ObserverCenter::getInstance()->removeObserver(this, EVENT_PAY_RESULT); }

bool QMChargeScene::init() {
    if (!Scene::init()) return false;
    for (const PayCodeConfig* row : QMDataManager::getInstance()->m_PayCodeInfo->getInfoByShopId(1)) {
        items_.push_back(row->id);
    }

    // Added before the layout, so it is drawn behind it.
    if (QMBackgroudLayer* background = QMBackgroudLayer::create()) addChild(background);
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);

    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* top = nodes.find("TopPanel");
    engine::Node* coins = nodes.find("NodeCoinLabel", top);
    engine::Node* gems = nodes.find("NodeGemLabel", top);
    returnButton_ = nodes.find<engine::ui::Button>("btn_return", top);
    engine::Node* vipHolder = nodes.find("NodeVip");
    engine::Node* itemPanel = nodes.find("ItemPanel");
    npcHolder_ = nodes.find("NodeNPC");
    // One check covers all the lookups above; the code below uses these nodes without testing them
    // again.
    if (!nodes.complete()) return false;

    if (QMTopLabelNode* label = QMTopLabelNode::create(1, false)) coins->addChild(label);
    if (QMTopLabelNode* label = QMTopLabelNode::create(2, false)) gems->addChild(label);
    returnButton_->addClickEventListener([this](engine::Ref* sender) { onClickReturn(sender); });

    // The VIP node is optional: without it the screen still opens, and onPaySuccess tests the
    // pointer for that reason.
    vipNode_ = QMVipInfoNode::create();
    if (vipNode_) {
        vipHolder->addChild(vipNode_);
        vipNode_->setInfo(QMVipInfoNode::kModeTopUp, this);
    }

    // The view is 470 high and a row 300, so about one and a half rows show at a time.
    table_ = engine::ui::TableView::create(this, engine::Size(840, 470));
    table_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TOP_DOWN);
    table_->setSwallowTouches(false);
    itemPanel->addChild(table_);
    // Needs items_ filled, as the table asks this scene for its row count and cells.
    table_->reloadData();

    if (auto* npc = SkeletonManager::getInstance()->createAnimation("spine/ui/npc_chongzhi.json",
                                                                    "spine/ui/npc_chongzhi.atlas")) {
        npcHolder_->addChild(npc);
        npc->setAnimation(0, "npc", true);
    }
    return true;
}

engine::Size QMChargeScene::cellSizeForTable(engine::ui::TableView*) { return engine::Size(840, 300); }

// A last row that is only partly filled still counts: 9 items give (9 + 3) / 4 = 3 rows.
int QMChargeScene::numberOfCellsInTableView(engine::ui::TableView*) { return rowsFor(static_cast<int>(items_.size())); }

engine::ui::TableViewCell* QMChargeScene::tableCellAtIndex(engine::ui::TableView*, int idx) {
    // Builds a new cell with new tiles on each call and reuses none, so no content of another row
    // has to be cleared.
    auto* cell = engine::ui::TableViewCell::create();
    for (int i = 0; i < kColumns; ++i) {
        // Row 2, column 0 is item 8. With 9 items the next index, 9, is past the end, so the loop
        // stops and the row holds one tile.
        const size_t item = static_cast<size_t>(idx) * kColumns + static_cast<size_t>(i);
        if (item >= items_.size()) break;
        QMChargeGrid* grid = QMChargeGrid::create();
        if (!grid) continue;
        grid->setInfo(items_[item]);
        // Columns stand at x = 100, 300, 500 and 700, which leaves 20 between tiles 180 wide; y is
        // half the row height.
        grid->setPosition(static_cast<float>(i) * 200.0f + 100.0f, 150.0f);
        // Copied so that the callback holds the id itself and depends neither on items_ nor on the
        // loop.
        const int payCodeId = items_[item];
        grid->setClickCallback([payCodeId](engine::Ref*) { SdkManager::getInstance()->pay(payCodeId); });
        cell->addChild(grid);
    }
    return cell;
}

void QMChargeScene::onClickReturn(engine::Ref*) { QMUIManager::getInstance()->EnterMainMenu(); }

void QMChargeScene::onPaySuccess(int, void*) {
    if (vipNode_) vipNode_->refreshInfo();
}
