// The VIP bar and the VIP dialog: the bar's look by level and points, paging
// through the privileges, and claiming the gifts in level order.

#include "support/ScreenTestKit.h"

#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Foundation/UI/QMAwardShowLayer.h"
#include "Classes/Foundation/Widgets/QMAwardIconSimpleNode.h"
#include "Classes/Screens/Vip/QMVipInfoDialog.h"
#include "Classes/Screens/Vip/QMVipInfoNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

namespace screentest {
namespace {

// Drives the VIP bar and the VIP dialog from a level and points written straight into the player's
// data. Expected texts and percentages are computed from the same VIP table the widgets read, so
// the tests hold for other thresholds too. A test sets level and points first and then creates the
// widget or calls openDialog. Button handlers are called directly, and gift claims go through the
// fake backend, where the record of claimed gifts is set by hand before the reply is delivered.
class VipTest : public ScreenTest {
protected:
    static void setVip(int level, int points) {
        player()->m_BaseInfo->set_viplevel(level);
        player()->m_BaseInfo->set_vippoint(points);
    }
    static int need(int level) { return QMDataManager::getInstance()->m_VipConfig->getVipNeed(level); }
    static int top() { return QMDataManager::getInstance()->m_VipConfig->getMaxLevel(); }
    // A node counts as grey when it uses the shared Grey program; the pointers are compared, not
    // the colours.
    static bool grey(engine::Node* node) {
        return node->getProgram() == VornShaderManager::getInstance()->getProgram(VornShaderManager::Shader::Grey);
    }
    // The player's level has to be set before this call, since the dialog chooses its page and
    // gift from it. The 30 frames let the opening finish, and null comes back if the dialog could
    // not be created.
    QMVipInfoDialog* openDialog() {
        QMVipInfoDialog* dialog = QMVipInfoDialog::create();
        if (!dialog) return nullptr;
        scene->addChild(dialog, 10);
        dialog->setInfo(1);
        dialog->open();
        frames(30);
        return dialog;
    }
    // Counts what is really in the holder, so icons left from an earlier gift would show up as a
    // wrong number.
    static size_t giftIcons(QMVipInfoDialog* dialog) { return dialog->getRewardHolder()->getChildren().size(); }
};

TEST_F(VipTest, TheBarShowsThePointsTowardTheNextLevel) {
    // With at least three levels, the rows 0, 2 and top are different levels and level 2 still has
    // a next one.
    ASSERT_GE(top(), 3);
    struct Case {
        int level;
        int points;
        bool greyBadge;
        float iconX;
        bool levelShown;
        bool leftShown;
    };
    // The rows are no VIP yet, halfway to level 1; one point past a threshold; and the top level,
    // where nothing is left to reach.
    const std::vector<Case> cases = {
        {0, need(1) / 2, true, 60, false, true},
        {2, need(2) + 1, false, 0, true, true},
        {top(), need(top()), false, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("VIP " + std::to_string(c.level));
        setVip(c.level, c.points);
        QMVipInfoNode* bar = QMVipInfoNode::create();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar);
        bar->setInfo(QMVipInfoNode::kModeTopUp, scene);
        EXPECT_EQ(grey(bar->getIcon()), c.greyBadge);
        EXPECT_FLOAT_EQ(bar->getIcon()->getPositionX(), c.iconX);
        EXPECT_EQ(bar->getLevelText()->isVisible(), c.levelShown);
        EXPECT_EQ(bar->getLeftText()->isVisible(), c.leftShown);
        EXPECT_EQ(bar->getNextLevelText()->isVisible(), c.leftShown);
        EXPECT_EQ(bar->getButtonText()->getString(), "贵族特权");
        if (c.level < top()) {
            // Points are totals, so both numbers are taken relative to the current level. If level
            // 2 needed 100 and level 3 needed 300, 101 points would show "1/200", 199 left and a
            // bar at 0.5 percent.
            const int needed = need(c.level + 1) - need(c.level);
            const int have = c.points - need(c.level);
            EXPECT_EQ(bar->getProgressText()->getString(), std::to_string(have) + "/" + std::to_string(needed));
            EXPECT_EQ(bar->getLeftText()->getString(), "再消费" + std::to_string(needed - have) + "元即可晋升");
            EXPECT_EQ(bar->getNextLevelText()->getString(), "贵族" + std::to_string(c.level + 1));
            // The next level's name starts where the sentence before it ends, so it has to move
            // with that sentence's width.
            EXPECT_FLOAT_EQ(bar->getNextLevelText()->getPositionX(),
                            bar->getLeftText()->getPositionX() + bar->getLeftText()->getContentSize().width);
            EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), have * 100.0f / needed);
        } else {
            EXPECT_FLOAT_EQ(bar->getBar()->getPercent(), 100);
            // The top level has no next threshold, so the text shows the last step instead. With
            // the points exactly at the top threshold both halves are equal, which fits the full
            // bar.
            EXPECT_EQ(bar->getProgressText()->getString(),
                      std::to_string(c.points - need(c.level - 1)) + "/" +
                          std::to_string(need(c.level) - need(c.level - 1)));
        }
        // Each case gets a fresh bar, with no old one left in the scene.
        bar->removeFromParent();
    }
}

TEST_F(VipTest, ALevelThatNeedsNoPointsShowsAFullBar) {
    // The arguments are the points gained and the points needed. A need of zero or less gives 100
    // instead of a division by zero or a negative percentage.
    EXPECT_FLOAT_EQ(QMVipInfoNode::progressPercent(5, 0), 100);
    EXPECT_FLOAT_EQ(QMVipInfoNode::progressPercent(0, -10), 100);
    EXPECT_FLOAT_EQ(QMVipInfoNode::progressPercent(30, 60), 50);
}

TEST_F(VipTest, TheBarsButtonOpensTheDialogWhoseOwnButtonClosesIt) {
    setVip(1, need(1));
    QMVipInfoNode* bar = QMVipInfoNode::create();
    scene->addChild(bar);
    bar->setInfo(QMVipInfoNode::kModeTopUp, scene);
    // What this handler does depends on the bar's mode: here it opens the dialog, while on the bar
    // inside the dialog it closes that dialog.
    bar->onBtnClick(nullptr);
    frames(30);
    QMVipInfoDialog* dialog = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* d = dynamic_cast<QMVipInfoDialog*>(child)) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->getVipNode()->getMode(), QMVipInfoNode::kModeInDialog);
    EXPECT_EQ(dialog->getVipNode()->getButtonText()->getString(), "充值");

    dialog->getVipNode()->onBtnClick(nullptr);
    frames(30);
    // Searches the scene again rather than using the dialog pointer, which may dangle once the
    // dialog is removed.
    for (engine::Node* child : scene->getChildren()) {
        EXPECT_EQ(dynamic_cast<QMVipInfoDialog*>(child), nullptr) << "closed and removed";
    }
}

TEST_F(VipTest, ThePrivilegePagesCycleThroughEveryLevel) {
    struct Case {
        int level;
        int previous, next;
    };
    // With ten levels the pages wrap at both ends: before 1 comes 10 and after 10 comes 1. There
    // is no page 0.
    for (const Case& c : std::vector<Case>{{1, 10, 2}, {9, 8, 10}, {10, 9, 1}, {5, 4, 6}}) {
        EXPECT_EQ(QMVipInfoDialog::previousLevel(c.level, 10), c.previous) << c.level;
        EXPECT_EQ(QMVipInfoDialog::nextLevel(c.level, 10), c.next) << c.level;
    }

    setVip(0, 0);
    QMVipInfoDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getShownLevel(), 1) << "VIP 0 opens the privileges of level 1";
    EXPECT_EQ(dialog->getBenefitTitle()->getString(), "贵族1特权");
    ASSERT_NE(dialog->getBenefitText(), nullptr);
    EXPECT_GT(dialog->getBenefitText()->getElementCount(), 0u);
    // Left from level 1 wraps to the table's last level, and right from there returns to 1.
    dialog->onClickBtnLeft(nullptr);
    EXPECT_EQ(dialog->getShownLevel(), top());
    EXPECT_EQ(dialog->getBenefitTitle()->getString(), "贵族" + std::to_string(top()) + "特权");
    dialog->onClickBtnRight(nullptr);
    EXPECT_EQ(dialog->getShownLevel(), 1);
}

TEST_F(VipTest, GiftsAreClaimedInLevelOrderOneLevelAtATime) {
    setVip(2, need(2));
    // The record holds the last claimed gift level, so 0 makes the gift of level 1 the next one.
    // The privileges page follows the VIP level instead, so the dialog shows page 2 beside gift 1.
    setGameRecord(GAME_VIP_GIFT_LEVEL, 0);
    QMVipInfoDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getShownLevel(), 2);
    EXPECT_EQ(dialog->getRewardTitle()->getString(), "贵族1礼包：");
    const size_t levelOneGifts = QMDataManager::getInstance()->m_VipConfig->getInfoByLevel(1)->giftRewards.size();
    EXPECT_EQ(giftIcons(dialog), levelOneGifts);
    EXPECT_TRUE(dialog->getRewardButton()->isEnabled());

    dialog->onClickBtnReward(nullptr);
    ASSERT_TRUE(lastBody<pb::ReqGetVipGiftRewardData>());
    EXPECT_EQ(lastBody<pb::ReqGetVipGiftRewardData>()->giftlevel(), 1);
    pb::OnReqGetVipGiftRewardData reply;
    auto* r = reply.add_rewards();
    r->set_maintype(5);
    r->set_subtype(2);
    r->set_count(50);
    // Has to happen before the reply is delivered: the title is checked straight after it with no
    // frame between, so the dialog reads the record while handling the reply.
    setGameRecord(GAME_VIP_GIFT_LEVEL, 1); // what the reply's own records bring
    backend.replyLast(replyOf({response(71, 0, &reply)}));
    EXPECT_EQ(dialog->getRewardTitle()->getString(), "贵族2礼包：");
    EXPECT_EQ(giftIcons(dialog), QMDataManager::getInstance()->m_VipConfig->getInfoByLevel(2)->giftRewards.size())
        << "one level's icons at a time";
    EXPECT_TRUE(dialog->getRewardButton()->isEnabled());

    dialog->onClickBtnReward(nullptr);
    EXPECT_EQ(lastBody<pb::ReqGetVipGiftRewardData>()->giftlevel(), 2);
    setGameRecord(GAME_VIP_GIFT_LEVEL, 2);
    // The same reply body serves again, because the next gift follows from the record and not from
    // the rewards in the reply.
    backend.replyLast(replyOf({response(71, 0, &reply)}));
    // Record 2 has caught up with VIP 2. The button depends on that comparison, while the title
    // simply goes on to record plus one.
    EXPECT_FALSE(dialog->getRewardButton()->isEnabled()) << "nothing left up to VIP 2";
    EXPECT_EQ(dialog->getRewardTitle()->getString(), "贵族3礼包：") << "the next gift is still shown";
}

TEST_F(VipTest, ARefusedClaimChangesNothing) {
    setVip(1, need(1));
    QMVipInfoDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->onClickBtnReward(nullptr);
    // A non-zero result code without a body stands for the refusal. The record stays untouched, so
    // the title must still offer the first gift.
    backend.replyLast(replyOf({response(71, 1020, nullptr, "已领取")}));
    EXPECT_EQ(dialog->getRewardTitle()->getString(), "贵族1礼包：");
    int awardLists = 0;
    // A successful claim's award list would be a direct child of the scene, so none may be found
    // there.
    for (engine::Node* child : scene->getChildren()) awardLists += dynamic_cast<QMAwardShowLayer*>(child) != nullptr;
    EXPECT_EQ(awardLists, 0);
}

} // namespace
} // namespace screentest
