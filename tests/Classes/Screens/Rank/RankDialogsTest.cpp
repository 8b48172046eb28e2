// The rank list, name change and gift code dialogs against the recording
// transport: what each sends, and what each reply changes on screen.

#include "support/ScreenTestKit.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/QMAwardShowLayer.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Foundation/UI/Toast.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/RankNetData.h"
#include "Classes/Screens/Rank/QMChangeNameDialog.h"
#include "Classes/Screens/Rank/QMRankListDialog.h"
#include "Classes/Screens/Rank/QMRankListNode.h"
#include "Classes/Screens/Rank/QMRewardCodeDialog.h"
#include "Classes/Foundation/Widgets/QMVipTagNode.h"
#include "engine/app/Director.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

#include <string>
#include <vector>

namespace screentest {
namespace {

// Opens each dialog on a scene, calls its click handlers with a null sender and checks the posted
// message, then feeds a reply back and checks the widgets. Rank rows come from RankNetData, which
// the tests fill directly where a server page would do it, and the player's own row is recognised
// by kMe. Where a reply would bring new player records, the test writes them before delivering it,
// because the dialogs read those records again while they handle the reply.
constexpr int kMe = screentest::ScreenTest::kPlayerId;

// Adds builders for rank rows to the common fixture. They are static and write to the shared
// RankNetData, so rows may be stored before or after a dialog is opened.
class RankDialogsTest : public screentest::ScreenTest {
protected:
    // The name comes from the rank and not from the user id, so the row at rank 1 reads "player1"
    // whoever owns it.
    static pb::PBRankListUserBaseInfo entry(int rank, int userId, int vip = 0, int score = 1000) {
        pb::PBRankListUserBaseInfo e;
        e.set_rank(rank);
        e.set_userid(userId);
        e.set_vip(vip);
        e.set_score(score);
        e.set_name("player" + std::to_string(rank));
        return e;
    }
    // Stores ranks 1 to count without a request. Each row takes its rank as user id, except the
    // one at myRank, which gets the player's id.
    static void storeRanks(RankListType type, int count, int myRank) {
        for (int r = 1; r <= count; ++r)
            RankNetData::getInstance()->addRankEntry(type, entry(r, r == myRank ? kMe : r));
    }
};

TEST_F(RankDialogsTest, TheListHeightAndThePlayersScrollFollowTheRowCount) {
    struct Case {
        int rows, myRank;
        float height, percent;
    };
    // A row takes 101 points and the list 10 more, so 20 rows need 2030 and 6 need 616, while 4
    // would need 414 and are raised to the 550 of the view. The scroll puts the centre of the
    // player's row in the middle of the view: rank 6 of 6 gives 555.5 - 275 = 280.5, but only 616
    // - 550 = 66 can be scrolled, so the result is 100 percent.
    const std::vector<Case> cases = {
        {4, 3, 550, 0}, // a short list never scrolls
        {20, 20, 2030, 100}, // the last row: the bottom of the list
        {20, 1, 2030, 0}, // the first row: the top
        {20, 10, 2030, 46.22f}, // (909 + 50.5 - 275, cut to 684) * 100 / 1480
        {6, 6, 616, 100}, // clamped: the row's centre is past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, rank " + std::to_string(c.myRank));
        const float height = QMRankListDialog::listHeight(c.rows);
        EXPECT_FLOAT_EQ(height, c.height);
        // The tolerance covers the cut to whole points, which for rank 10 turns 684.5 into 684.
        EXPECT_NEAR(QMRankListDialog::scrollPercentFor(c.myRank, height), c.percent, 0.25f);
    }
}

// Checks the layout and then the look of single rows: medal or number, the background, the name's
// colour and the room made for a VIP badge.
TEST_F(RankDialogsTest, RowsArePlacedFromTheTopAndThePlayersRowIsMarked) {
    auto* dialog = openOnScene(QMRankListDialog::create());
    ASSERT_NE(dialog, nullptr);
    storeRanks(RANK_LEVEL, 5, 4);
    // Storing rank 5 again replaces its row with one at VIP 3; the count of 5 below shows that no
    // row was added.
    RankNetData::getInstance()->addRankEntry(RANK_LEVEL, entry(5, 5, 3));
    dialog->SetInfo(RANK_LEVEL);

    ASSERT_EQ(dialog->getRows().size(), 5u);
    EXPECT_EQ(dialog->getList()->getInnerContainerSize(), engine::Size(936, 550));
    EXPECT_EQ(dialog->getHeader()->getString(), "等级");
    // The tab being shown is disabled, which marks it and keeps it from being pressed again.
    EXPECT_FALSE(dialog->getTab(RANK_LEVEL)->isEnabled());
    EXPECT_TRUE(dialog->getTab(RANK_POWER)->isEnabled());
    EXPECT_TRUE(dialog->getTab(RANK_STAR)->isEnabled());
    for (const auto& [rank, row] : dialog->getRows()) {
        // Positions are row centres measured up from the bottom of a list 550 high, so rank 1 sits
        // at 499.5 and rank 5 at 95.5.
        EXPECT_FLOAT_EQ(row->getPositionY(), 550 - (rank - 1) * 101 - 50.5f) << rank;
        EXPECT_FLOAT_EQ(row->getPositionX(), 465) << rank;
    }

    struct Look {
        int rank;
        bool medal;
        const char* bottom;
        bool me;
        float nameX;
    };
    const std::vector<Look> looks = {
        {1, true, "r_item_first.png", false, -230},
        {3, true, "r_item_third.png", false, -230},
        {4, false, "r_item_me.png", true, -230},
        {5, false, "r_item_qita.png", false, -125}, // vip 3: badge and the name moved right
    };
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const Look& l : looks) {
        SCOPED_TRACE("rank " + std::to_string(l.rank));
        QMRankListNode* row = dialog->getRows().at(l.rank);
        EXPECT_EQ(row->getRankEffectNode()->isVisible(), l.medal);
        EXPECT_EQ(row->getRankText()->isVisible(), !l.medal);
        EXPECT_EQ(row->getBottom()->getSpriteFrame(), frames->getSpriteFrameByName(l.bottom));
        EXPECT_EQ(row->isMe(), l.me);
        EXPECT_EQ(row->getNameText()->getTextColor(),
                  l.me ? engine::Color4B(255, 0, 0, 255) : engine::Color4B(255, 255, 255, 255));
        EXPECT_FLOAT_EQ(row->getNameText()->getPositionX(), l.nameX);
        // The shifted name position doubles as the sign of a VIP row, so the table needs no extra
        // column for it.
        EXPECT_EQ(row->getVipHolder()->isVisible(), l.nameX == -125);
        if (!l.medal) {
            EXPECT_EQ(row->getRankText()->getString(), std::to_string(l.rank));
        }
    }
    ASSERT_NE(dialog->getRows().at(2)->getRankEffect(), nullptr);
    EXPECT_EQ(dialog->getRows().at(2)->getRankEffect()->getCurrent(0)->getAnimationName(), "paihang_a2");
}

// A tab asks for page 0 only when nothing is stored for its type. The first click posts, the
// second finds rows and shows them, and after closing has emptied the store the third posts again.
TEST_F(RankDialogsTest, ATabAsksTheServerOnceAndClosingForgetsTheLists) {
    auto* dialog = openOnScene(QMRankListDialog::create());
    ASSERT_NE(dialog, nullptr);

    dialog->onClickPower(nullptr);
    ASSERT_EQ(backend.postedIds(), std::vector<int>{52});
    const auto asked = lastBody<pb::ReqRankListData>();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->ranklisttype(), RANK_POWER);
    EXPECT_EQ(asked->page(), 0);

    // Fills the store the way a reply would, so the next click can be answered without the server.
    storeRanks(RANK_POWER, 3, 2);
    dialog->onClickPower(nullptr);
    EXPECT_EQ(backend.postedIds().size(), 1u) << "stored rows are shown without asking";
    EXPECT_EQ(dialog->getRows().size(), 3u);
    EXPECT_EQ(dialog->getType(), RANK_POWER);

    dialog->close();
    // Lets the closing run to its end before the store is checked.
    frames(10);
    EXPECT_EQ(RankNetData::getInstance()->getRankList(RANK_POWER), nullptr);
    dialog->open();
    frames(10);
    dialog->onClickPower(nullptr);
    EXPECT_EQ(backend.postedIds(), (std::vector<int>{52, 52}));
}

// The stored entry still says "player2", so the new text can only come from the player's own data.
// The other row must keep its stored name.
TEST_F(RankDialogsTest, ThePlayersRowFollowsARename) {
    auto* dialog = openOnScene(QMRankListDialog::create());
    ASSERT_NE(dialog, nullptr);
    storeRanks(RANK_STAR, 2, 2);
    dialog->SetInfo(RANK_STAR);
    // The name is changed before the event goes out, because the dialog reads it while handling
    // the event.
    PlayerNetData::getInstance()->m_BaseInfo->set_nickname("新名字");
    ObserverCenter::getInstance()->notify(EVENT_INFO_CHANGE, nullptr);
    EXPECT_EQ(dialog->getRows().at(2)->getNameText()->getString(), "新名字");
    EXPECT_EQ(dialog->getRows().at(1)->getNameText()->getString(), "player1");
}

// The rename counter decides which tip shows: 0 means free, and from 1 on the price and its icon
// take the free tip's place.
TEST_F(RankDialogsTest, TheFirstRenameIsFreeAndLaterOnesShowTheirCost) {
    auto* dialog = openOnScene(QMChangeNameDialog::create());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->getFreeTip()->isVisible());
    EXPECT_FALSE(dialog->getCostTip()->isVisible());
    EXPECT_FALSE(dialog->getCostIcon()->isVisible());

    dialog->getNameField()->setString("勇者");
    dialog->onClickSure(nullptr);
    ASSERT_EQ(backend.postedIds(), std::vector<int>{7});
    const auto sent = lastBody<pb::ReqChangeNameData>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->name(), "勇者");

    // Must be in place before the reply, since the dialog picks the tip from it as the reply is
    // handled.
    setGameRecord(GAME_RENAME_COUNT, 1); // what the reply's own records bring
    backend.replyLast(replyOf({response(7, 0)}));
    // The price is read from the game config, so the expected text follows the data and not a
    // fixed number.
    const int cost = QMDataManager::getInstance()->m_GameConfig->getInt32("ChangeNameCostGem");
    EXPECT_FALSE(dialog->getFreeTip()->isVisible());
    EXPECT_TRUE(dialog->getCostTip()->isVisible());
    EXPECT_TRUE(dialog->getCostIcon()->isVisible());
    EXPECT_EQ(dialog->getCostTip()->getString(), "本次改名需要消耗" + std::to_string(cost));
    EXPECT_EQ(dialog->getNameField()->getString(), "");
    EXPECT_EQ(toasts(), std::vector<std::string>{"改名成功！"});
    EXPECT_EQ(infoChanges, 1);
}

// An empty name is turned away before anything is posted. A name refused by the server stays in
// the field so that the player can edit it, and the name change is not announced.
TEST_F(RankDialogsTest, AnEmptyNameIsRefusedAndARefusedNameStaysInTheField) {
    auto* dialog = openOnScene(QMChangeNameDialog::create());
    ASSERT_NE(dialog, nullptr);
    dialog->onClickSure(nullptr);
    EXPECT_TRUE(backend.posts.empty());
    EXPECT_EQ(toasts(), std::vector<std::string>{"当前名字不合法，请重新输入。"});

    dialog->getNameField()->setString("坏名字");
    dialog->onClickSure(nullptr);
    backend.replyLast(replyOf({response(7, 1012, nullptr, "名字已被占用")}));
    EXPECT_EQ(dialog->getNameField()->getString(), "坏名字");
    EXPECT_EQ(infoChanges, 0);
    // The single toast is the one from the empty name above, so the refusal has added none.
    EXPECT_EQ(toasts().size(), 1u) << "no success toast";
}

TEST_F(RankDialogsTest, AGiftCodeShowsItsRewardsAndClearsTheField) {
    auto* dialog = openOnScene(QMRewardCodeDialog::create());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getInput()->getTextColor(), engine::Color4B(27, 27, 27, 255));

    dialog->onClickBtnOkCallback(nullptr); // an empty code goes as it is
    auto sent = lastBody<pb::ReqUseRewardCodeData>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->code(), "");

    dialog->getInput()->setString("QMDEV2026");
    dialog->onClickBtnOkCallback(nullptr);
    // lastBody reads the newest post, so this is the typed code and not the empty one sent before.
    sent = lastBody<pb::ReqUseRewardCodeData>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->code(), "QMDEV2026");

    pb::OnReqUseRewardCodeData reply;
    // Three rewards of different subtypes and counts of 10, 20 and 30 must end up together in one
    // award layer, not in three.
    for (int i = 1; i <= 3; ++i) {
        auto* r = reply.add_rewards();
        r->set_maintype(5);
        r->set_subtype(i);
        r->set_count(10 * i);
    }
    backend.replyLast(replyOf({response(63, 0, &reply)}));
    EXPECT_EQ(dialog->getInput()->getString(), "");
    int awardLists = 0;
    for (engine::Node* child : scene->getChildren()) awardLists += dynamic_cast<QMAwardShowLayer*>(child) != nullptr;
    EXPECT_EQ(awardLists, 1);
    EXPECT_TRUE(dialog->isOpen()) << "the dialog stays for the next code";
}

} // namespace
} // namespace screentest
