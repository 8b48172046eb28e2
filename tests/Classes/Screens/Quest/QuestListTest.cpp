// The quest screen: the lists and their order, the rows' states, claiming,
// jumps, the tab kept across a jump, and taps against drags on the rewards.

#include "support/ScreenTestKit.h"

#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Tools/NodePool.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Screens/Quest/QMQuestListNode.h"
#include "Classes/Screens/Quest/QMQuestListScene.h"
#include "engine/input/TouchInjector.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace screentest {
namespace {

// Runs the quest screen on quests written straight into the player's m_Quests, with targets and
// jumps taken from the loaded quest table. A test activates its quests before enter(), because the
// scene builds its lists from them; later changes show once a reply makes it rebuild. The table's
// cell 0 is a spacer, so the quest at position n of a list sits in cell n + 1. Rows are pooled
// nodes inside table cells, so a row pointer should be fetched again after the list has scrolled
// or been rebuilt.
class QuestListTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The tab checks look frames up by name in this cache, so the sheet must be loaded before
        // them.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/common.plist");
    }
    // Quest `id` active with that progress.
    static void activate(int id, int progress) {
        pb::PBQuest quest;
        quest.set_questid(id);
        quest.set_state(1);
        quest.set_progress(progress);
        player()->m_Quests[id] = quest;
    }
    // Returns null when the scene cannot be created, which callers assert on. The two frames let
    // the scene become the running one and lay out its table before a row is looked up.
    QMQuestListScene* enter() {
        QMQuestListScene* quests = QMQuestListScene::create();
        if (!quests) return nullptr;
        engine::Director::getInstance()->replaceScene(quests);
        frames(2);
        return quests;
    }
    // Gives null for a cell the table does not currently hold and for a cell without a quest row,
    // such as the spacer.
    static QMQuestListNode* rowOf(QMQuestListScene* quests, int idx) {
        engine::ui::TableViewCell* cell = quests->getTable()->cellAtIndex(idx);
        if (!cell) return nullptr;
        for (engine::Node* child : cell->getChildren()) {
            if (auto* row = dynamic_cast<QMQuestListNode*>(child)) return row;
        }
        return nullptr;
    }
    // Reads the goal from the table, so tests keep working when the numbers change. The id must
    // exist there, as the result is dereferenced at once.
    static int target(int id) { return QMDataManager::getInstance()->m_QuestInfo->getInfoById(id)->target; }
    // Looks at the scene's direct children only and gives null when no dialog is open.
    static QMCommonDialog* boxOn(engine::Node* scene) {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* box = dynamic_cast<QMCommonDialog*>(child)) return box;
        }
        return nullptr;
    }
};

TEST_F(QuestListTest, WithoutActiveQuestsOnlyTheSpacerShows) {
    QMQuestListScene* quests = enter();
    ASSERT_NE(quests, nullptr);
    EXPECT_EQ(quests->numberOfCellsInTableView(quests->getTable()), 1);
    EXPECT_EQ(quests->tableCellSizeForIndex(quests->getTable(), 0), engine::Size(990, 20));
}

// Main line quests come before dailies, and a lower priority number comes first. Quest 4 with
// priority 0 therefore leads 1, 2 and 3, and quest 8 leads 5, 6 and 7.
TEST_F(QuestListTest, QuestsGoByKindThenPriorityThenId) {
    for (int id = 1; id <= 8; ++id) activate(id, 0);
    QMQuestListScene* quests = enter();
    ASSERT_NE(quests, nullptr);
    // Main line 1..4 has priorities 1, 2, 3, 0; daily 5..8 the same.
    EXPECT_EQ(quests->getList(1), (std::vector<int>{4, 1, 2, 3, 8, 5, 6, 7}));
    EXPECT_EQ(quests->getList(2), (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(quests->getList(3), (std::vector<int>{8, 5, 6, 7}));
    // Eight quests and the spacer make 9 cells; the daily tab below has 4 quests and so 5 cells.
    EXPECT_EQ(quests->numberOfCellsInTableView(quests->getTable()), 9);

    quests->setTargetList(3);
    EXPECT_EQ(quests->getTab(), 3);
    EXPECT_EQ(quests->numberOfCellsInTableView(quests->getTable()), 5);
    const auto* frames = engine::SpriteFrameCache::getInstance();
    // The chosen tab uses the label picture ending in 1 and the others the one ending in 2, so
    // both sides of the switch are checked.
    EXPECT_EQ(quests->getTabLabel(3)->getSpriteFrame(), frames->getSpriteFrameByName("txt_meiri1.png"));
    EXPECT_EQ(quests->getTabLabel(1)->getSpriteFrame(), frames->getSpriteFrameByName("txt_quanbu2.png"));
    quests->setTargetList(7);
    EXPECT_EQ(quests->getTab(), 3) << "other values change nothing";
}

// A row's button depends on progress first and then on the jump: a finished quest can be claimed,
// an unfinished one leads to its screen, and one without a screen has a disabled button and no
// flag.
TEST_F(QuestListTest, RowsShowClaimGoOrNothingToDo) {
    activate(1, target(1)); // complete
    activate(5, 0); // with a jump
    activate(8, 0); // without one
    QMQuestListScene* quests = enter();
    ASSERT_NE(quests, nullptr);
    struct Case {
        int idx;
        int id;
        const char* label;
        bool enabled;
        bool flag;
    };
    // The all tab: 1 (main line), then the dailies 8 (priority 0) and 5.
    for (const Case& c :
         std::vector<Case>{{1, 1, "完成", true, true}, {2, 8, "未完成", false, false}, {3, 5, "前往", true, true}}) {
        SCOPED_TRACE(c.id);
        QMQuestListNode* row = rowOf(quests, c.idx);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getQuestId(), c.id);
        EXPECT_EQ(row->getButtonText()->getString(), c.label);
        EXPECT_EQ(row->getButton()->isEnabled(), c.enabled);
        EXPECT_EQ(row->getFlag()->isVisible(), c.flag);
    }
    EXPECT_FLOAT_EQ(rowOf(quests, 1)->getBar()->getPercent(), 100);
    EXPECT_EQ(rowOf(quests, 2)->getProgressText()->getString(), "0 / " + std::to_string(target(8)));
}

// A target of 0 counts as finished and gives 100. Otherwise 3 of 6 gives 50, and 9 of 6 would be
// 150 but is cut to 100.
TEST_F(QuestListTest, AZeroTargetNeverDividesByZero) {
    EXPECT_FLOAT_EQ(QMQuestListNode::progressPercent(0, 0), 100);
    EXPECT_FLOAT_EQ(QMQuestListNode::progressPercent(3, 6), 50);
    EXPECT_FLOAT_EQ(QMQuestListNode::progressPercent(9, 6), 100);
}

TEST_F(QuestListTest, AClaimRebuildsTheListsAndKeepsTheScroll) {
    // Only quest 2 has reached its target, so it is the one row that can be claimed.
    for (int id = 1; id <= 8; ++id) activate(id, id == 2 ? target(2) : 0);
    QMQuestListScene* quests = enter();
    ASSERT_NE(quests, nullptr);
    engine::ui::TableView* table = quests->getTable();
    table->setContentOffset(engine::Vec2(0, table->getContentOffset().y + 200));
    // The offset is the position of the container's bottom edge, so adding the height gives its
    // top edge. Removing a row makes the container shorter and changes the plain offset, but this
    // sum must stay the same for the rows not to jump.
    const float fromBottom = table->getContentOffset().y + table->getContainerSize().height;

    QMQuestListNode* row = rowOf(quests, 3); // quest 2, complete
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getQuestId(), 2);
    row->onBtnClick(nullptr);
    ASSERT_TRUE(lastBody<pb::ReqCompleteQuestData>());
    EXPECT_EQ(lastBody<pb::ReqCompleteQuestData>()->questid(), 2);

    // Has to happen before the reply is delivered, since the reply is what makes the screen
    // rebuild its lists from these records.
    player()->m_Quests[2].set_state(2); // the reply's own records: claimed
    pb::OnReqCompleteQuestData reply;
    reply.set_questid(2);
    backend.replyLast(replyOf({response(46, 0, &reply)}));
    EXPECT_EQ(quests->getList(1).size(), 7u);
    EXPECT_FLOAT_EQ(table->getContentOffset().y + table->getContainerSize().height, fromBottom);
}

TEST_F(QuestListTest, JumpsGoOnlyToTheNavigatorsScreensAndTheTabComesBack) {
    activate(5, 0);
    QMQuestListScene* quests = enter();
    ASSERT_NE(quests, nullptr);
    quests->setTargetList(3);
    EXPECT_EQ(quests->getSceneState(), (SceneState{"QuestListScene", {3}}));

    // Changes the loaded table entry itself, so the row's next click sees the new name without a
    // rebuild. The daily tab holds only quest 5, which puts it in cell 1.
    QMDataManager::getInstance()->m_QuestInfo->getInfoById(5)->scene = "NoSuchScene";
    rowOf(quests, 1)->onBtnClick(nullptr);
    EXPECT_FALSE(QMUIManager::getInstance()->hasStack()) << "an unknown name is ignored";

    QMDataManager::getInstance()->m_QuestInfo->getInfoById(5)->scene = "WorldMapScene";
    rowOf(quests, 1)->onBtnClick(nullptr);
    ASSERT_TRUE(QMUIManager::getInstance()->hasStack());
    // The screen left behind is stored with its tab, which is what lets a return land on the
    // dailies again.
    EXPECT_EQ(QMUIManager::getInstance()->getStack().back(), (SceneState{"QuestListScene", {3}}));

    // Plays the return by hand: a new scene gets the stored values, and both the tab and its
    // highlight must follow.
    QMQuestListScene* back = QMQuestListScene::create();
    back->setSceneState({3});
    EXPECT_EQ(back->getTab(), 3);
    EXPECT_EQ(back->getTabLight()->getPosition(), QMQuestListScene::tabLightPosition(3));
}

TEST_F(QuestListTest, ATapOnTheRewardsShowsThemAndADragOfTheListDoesNot) {
    for (int id = 1; id <= 8; ++id) activate(id, 0);
    QMQuestListScene* quests = enter();
    ASSERT_NE(quests, nullptr);
    QMQuestListNode* row = rowOf(quests, 1);
    ASSERT_NE(row, nullptr);
    engine::ui::Button* rewards = row->getRewardButton();
    // Touches are given in world coordinates, so the button's local centre is converted first.
    const engine::Vec2 centre = rewards->convertToWorldSpace(
        engine::Vec2(rewards->getContentSize().width / 2, rewards->getContentSize().height / 2));
    engine::TouchInjector touch(*engine::Director::getInstance()->getEventDispatcher());
    // Remembered so that the drag can be undone before the tap.
    const engine::Vec2 top = quests->getTable()->getContentOffset();

    // The drag starts on the rewards button itself, so a button that ignored the movement would
    // open the box here.
    touch.drag(centre, centre + engine::Vec2(0, 150), 6);
    frames(2);
    EXPECT_EQ(boxOn(quests), nullptr) << "the list scrolled under the finger";

    quests->getTable()->setContentOffset(top);
    frames(1);
    // Scrolling may have recycled the cell and its row, so the old pointer is not used again.
    row = rowOf(quests, 1);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(tap(row->getRewardButton()));
    QMCommonDialog* box = boxOn(quests);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getKind(), 3);
}

// Quest 1 is activated as complete on purpose: a row that kept its old state would still report
// complete when it comes out of the pool.
TEST_F(QuestListTest, RowsGoBackToThePoolAndComeOutBlank) {
    activate(1, target(1));
    QMQuestListScene* quests = enter();
    ASSERT_NE(quests, nullptr);
    // Asks the scene for the cell directly, as the table would, and so gets one that the test can
    // recycle by hand.
    engine::ui::TableViewCell* cell = quests->tableCellAtIndex(quests->getTable(), 1);
    ASSERT_EQ(cell->getChildren().size(), 1u);
    const size_t pooled = NodePool::getInstance()->pooledCount<QMQuestListNode>();
    quests->tableCellWillRecycle(quests->getTable(), cell);
    // The row must leave the cell as it enters the pool, otherwise one node would belong to both.
    EXPECT_TRUE(cell->getChildren().empty());
    EXPECT_EQ(NodePool::getInstance()->pooledCount<QMQuestListNode>(), pooled + 1);
    QMQuestListNode* reused = NodePool::getInstance()->createNode<QMQuestListNode>();
    ASSERT_NE(reused, nullptr);
    EXPECT_FALSE(reused->isComplete());
    EXPECT_TRUE(reused->getRewardHolder()->getChildren().empty());
}

} // namespace
} // namespace screentest
