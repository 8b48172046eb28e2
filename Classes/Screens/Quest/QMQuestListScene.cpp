/*
 * Shows the active quests in a table fed from lists_, three vectors of quest ids, with current_
 * pointing at the one on show. calQuestList() fills the lists from the player state,
 * setTargetList() moves current_, and the table asks this scene for the number, size and content
 * of its cells. The quest rows inside the cells are taken from NodePool and handed back when the
 * table recycles a cell. After a change to lists_ or current_, reloadData() has to follow, or the
 * table goes on showing the old cells.
 */
#include "Classes/Screens/Quest/QMQuestListScene.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/NodePool.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Ui/QMTopLabelNode.h"
#include "Classes/Screens/Quest/QMQuestListNode.h"
#include "engine/app/actions/MoveTo.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "message.pb.h"

#include <algorithm>

namespace pb = VevovOveDede::HttpMessage;

namespace {

// The tab label pictures, by selected tab: all, main line, daily.
constexpr const char* kTabPictures[3][3] = {
    {"txt_quanbu1.png", "txt_zhuxian2.png", "txt_meiri2.png"},
    {"txt_quanbu2.png", "txt_zhuxian1.png", "txt_meiri2.png"},
    {"txt_quanbu2.png", "txt_zhuxian2.png", "txt_meiri1.png"},
};

} // namespace

engine::Scene* QMQuestListScene::createScene() { return create(); }

QMQuestListScene* QMQuestListScene::create() { return engine::makeAutoreleased<QMQuestListScene>(); }

bool QMQuestListScene::init() {
    if (!Scene::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    if (!root) return false;
    addChild(root);

    LayoutNodes nodes(root, kLayoutFile);
    engine::Node* left = nodes.find("LeftPanel");
    tabLight_ = nodes.find<engine::Sprite>("sp_c_tab_light", left);
    const char* labelNames[3] = {"sp_q_tab_all", "sp_q_tab_main", "sp_q_tab_daily"};
    const char* tabNames[3] = {"btn_tab_all", "btn_tab_main", "btn_tab_daily"};
    for (size_t i = 0; i < 3; ++i) {
        tabLabels_[i] = nodes.find<engine::Sprite>(labelNames[i], left);
        tabs_[i] = nodes.find<engine::ui::Button>(tabNames[i], left);
    }
    engine::Node* right = nodes.find("RightPanel");
    return_ = nodes.find<engine::ui::Button>("btn_return", right);
    engine::Node* panel = nodes.find("PanelTable", right);
    engine::Node* coins = nodes.find("NodeCoinLabel", right);
    engine::Node* gems = nodes.find("NodeGemLabel", right);
    engine::Node* power = nodes.find("NodePowerLabel", right);
    // One check covers every lookup above; the tabs, the return button and the panel are used
    // without further checks from here on.
    if (!nodes.complete()) return false;

    for (size_t i = 0; i < 3; ++i) {
        // The tag is the tab number, 1 to 3, that onClickTab() reads back; array index 0 belongs
        // to tab 1.
        tabs_[i]->setTag(static_cast<int>(i) + 1);
        tabs_[i]->addClickEventListener([this](engine::Ref* sender) { onClickTab(sender); });
    }
    return_->addClickEventListener([this](engine::Ref* sender) { onBtnReturnClick(sender); });

    QMTopLabelNode::addTo(coins, TopLabelNodeType_Coin,
                          [](engine::Ref*) { QMSharedInterface::getInstance()->addBuyCoinDialog(); });
    QMTopLabelNode::addTo(gems, TopLabelNodeType_Gem, [](engine::Ref*) { QMUIManager::getInstance()->EnterCharge(); });
    QMTopLabelNode::addTo(power, TopLabelNodeType_StoryPower,
                          [](engine::Ref*) { QMSharedInterface::getInstance()->addBuyPowerDialog(1); });

    table_ = engine::ui::TableView::create(this, engine::Size(990, 610));
    table_->setDelegate(this);
    table_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TOP_DOWN);
    table_->setSwallowTouches(false);
    panel->addChild(table_);
    calQuestList();
    // The pointer stays good for the life of the scene: calQuestList() changes the contents of the
    // vectors, while the vectors themselves stay in place in the array. It has to be set before
    // reloadData(), since a null current_ means no cells.
    current_ = &lists_[0];
    table_->reloadData();
    return true;
}

// Claim responses are observed from here to onExit(), so each entry has its matching removal and
// coming back to the screen does not register the observer twice.
void QMQuestListScene::onEnter() {
    Scene::onEnter();
    ObserverCenter::getInstance()->addServerObserver(this, &QMQuestListScene::onReqCompleteQuest,
                                                     pb::OnReqCompleteQuest, 0);
}

void QMQuestListScene::onExit() {
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqCompleteQuest);
    Scene::onExit();
}

void QMQuestListScene::calQuestList() {
    for (auto& list : lists_) list.clear();
    std::vector<int>& all = lists_[0];
    // The assignment gives the scene its own vector, so the sort below does not reorder the player
    // state.
    all = PlayerNetDataHelper::getInstance()->getAllActiveQuests();
    QMQuestInfo& rows = *QMDataManager::getInstance()->m_QuestInfo;
    // Sorts by type, then priority, then id. With quest 7 (type 1, priority 2), quest 3 (type 1,
    // priority 5) and quest 9 (type 2, priority 1) the order is 7, 3, 9. The id as last part
    // settles ties, so the order is the same after every rebuild although std::sort is not stable.
    // An id without a table row counts as type 0 and priority 0.
    auto key = [&rows](int id) {
        const Quest_Info* row = rows.getInfoById(id);
        return std::make_tuple(row ? row->type : 0, row ? row->priority : 0, id);
    };
    std::sort(all.begin(), all.end(), [&key](int a, int b) { return key(a) < key(b); });
    // Walking the sorted list keeps its order in the two smaller ones, so they need no sort of
    // their own. An id with no table row, or of another type, appears under the first tab only.
    for (int id : all) {
        const Quest_Info* row = rows.getInfoById(id);
        if (row && row->type == 1) lists_[1].push_back(id);
        if (row && row->type == 2) lists_[2].push_back(id);
    }
}

// Finds the tab by comparing addresses, not contents, so two lists with equal ids are still told
// apart. The result is 0 as long as init() has not set current_.
int QMQuestListScene::getTab() const {
    for (size_t i = 0; i < 3; ++i) {
        if (current_ == &lists_[i]) return static_cast<int>(i) + 1;
    }
    return 0;
}

// Numbers outside 1 to 3 are ignored, which protects the array indexes below from a bad saved
// state. The light is left to the callers: a click slides it, a restored state places it at once.
void QMQuestListScene::setTargetList(int tab) {
    if (tab < 1 || tab > 3) return;
    // The selected tab picks the row and the label picks the column: tab 2 reads row 1, where only
    // the middle picture is the one ending in 1.
    for (size_t i = 0; i < 3; ++i) tabLabels_[i]->setSpriteFrame(kTabPictures[tab - 1][i]);
    current_ = &lists_[static_cast<size_t>(tab - 1)];
    table_->reloadData();
}

void QMQuestListScene::onClickTab(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    const int tab = button->getTag();
    setTargetList(tab);
    // A second tap within the 0.25 seconds would otherwise leave two moves pulling the light to
    // different places.
    tabLight_->stopAllActions();
    // The places are 93 units apart: y is 510 for tab 1, 417 for tab 2 and 324 for tab 3.
    tabLight_->runAction(engine::MoveTo::create(0.25f, tabLightPosition(tab)));
}

// The tab number is the only value saved, and setSceneState() reads it back from the front of the
// vector.
SceneState QMQuestListScene::getSceneState() { return SceneState{kSceneName, {getTab()}}; }

void QMQuestListScene::setSceneState(const std::vector<int>& state) {
    if (state.empty()) return;
    setTargetList(state.front());
    // Repeats the range check of setTargetList(), because the position is computed for any number:
    // a 0 would put the light at y = 603, above the first tab.
    if (state.front() >= 1 && state.front() <= 3) tabLight_->setPosition(tabLightPosition(state.front()));
}

void QMQuestListScene::onBtnReturnClick(engine::Ref*) { QMUIManager::getInstance()->EnterMainMenu(); }

// The extra one is the spacer at index 0, so five quests make six cells. A table that asks before
// current_ is set gets 0.
int QMQuestListScene::numberOfCellsInTableView(engine::ui::TableView*) {
    return current_ ? static_cast<int>(current_->size()) + 1 : 0;
}

engine::Size QMQuestListScene::tableCellSizeForIndex(engine::ui::TableView*, int idx) {
    return idx == 0 ? engine::Size(990, 20) : engine::Size(990, 130);
}

engine::ui::TableViewCell* QMQuestListScene::tableCellAtIndex(engine::ui::TableView*, int idx) {
    auto* cell = engine::ui::TableViewCell::create();
    // The spacer and any index past the list get an empty cell. Quest cells are shifted by one:
    // index 1 shows the first id in the list.
    if (idx <= 0 || !current_ || static_cast<size_t>(idx) > current_->size()) return cell;
    const int id = (*current_)[static_cast<size_t>(idx - 1)];
    // The pool is tried first and a new row is made only if it gives none. Either way the row
    // carries no valid quest yet, so setQuestId() has to follow.
    QMQuestListNode* row = NodePool::getInstance()->createNode<QMQuestListNode>();
    if (!row) row = QMQuestListNode::create();
    if (!row) return cell;
    row->setQuestId(id);
    row->setPosition(0, 15);
    cell->addChild(row);
    return cell;
}

void QMQuestListScene::tableCellWillRecycle(engine::ui::TableView*, engine::ui::TableViewCell* cell) {
    // The rows are collected first, because removing a child while looping over getChildren()
    // would change the container under the loop.
    std::vector<QMQuestListNode*> rows;
    for (engine::Node* child : cell->getChildren()) {
        if (auto* row = dynamic_cast<QMQuestListNode*>(child)) rows.push_back(row);
    }
    for (QMQuestListNode* row : rows) {
        // The pool gets the row while the cell still holds it. The other way round, the cell's
        // reference could be the last one and the row would be destroyed before the pool had it.
        NodePool::getInstance()->recycleNode(row);
        row->removeFromParentAndCleanup(false);
    }
}

// A failed claim leaves the lists and the table as they are. A success without a readable body
// still rebuilds them, with an empty reward list going to showAwards().
void QMQuestListScene::onReqCompleteQuest(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    std::vector<Reward> rewards;
    const auto* reply = response.body<pb::OnReqCompleteQuestData>();
    if (reply) {
        for (const auto& r : reply->rewards()) rewards.push_back(Reward{r.maintype(), r.subtype(), r.count()});
    }
    QMSharedInterface::getInstance()->showAwards(rewards);
    // The server's refreshed quest records stand ahead of this response in the same reply, so the player
    // state already reads the claimed quest as such: the lists come from it alone.
    calQuestList();

    // Keep the list where it was: the same distance from its bottom edge, or
    // its top when the content is now shorter than the view.
    const engine::Vec2 oldOffset = table_->getContentOffset();
    // Offset and height have to be read before reloadData(), which replaces them with those of the
    // new content.
    const float oldHeight = table_->getContainerSize().height;
    table_->reloadData();
    const float newHeight = table_->getContainerSize().height;
    const float viewHeight = table_->getContentSize().height;
    // Adding the lost height keeps the content's top edge in place. In a view of 610, going from
    // six quests (20 + 6 * 130 = 800) to five (670) turns an offset of -190 into -60, still the
    // top of the list. At the bottom, 0 would become 130 and is cut to 0, so no gap opens below.
    // Four quests (540) are shorter than the view and get 70, which aligns them with its top.
    const float y =
        newHeight < viewHeight ? viewHeight - newHeight : std::min(0.0f, oldOffset.y + oldHeight - newHeight);
    table_->setContentOffset(engine::Vec2(oldOffset.x, y), false);
}
