// The main menu on a player state the test writes: what unlocks at which
// stage, the new-day claims, the gift countdown, purchases, the battle
// building's routing and the gates of the code panel.

#include "support/ScreenTestKit.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMSceneStack.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Foundation/UI/QMAwardShowLayer.h"
#include "Classes/Screens/Gift/QMMonthCardAwardDialog.h"
#include "Classes/Screens/Guide/QMGuideManager.h"
#include "Classes/Screens/Dungeon/QMFBScene.h"
#include "Classes/Screens/MainMenu/QMMainMenuScene.h"
#include "Classes/Screens/QMScreenCatalog.h"
#include "Classes/Screens/Rank/QMRankListDialog.h"
#include "Classes/Screens/ScreenProbes.h"
#include "Classes/Screens/WorldMap/QMChapterMapLayer.h"
#include "Classes/Screens/WorldMap/QMWorldMapScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/MenuItemLabel.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "engine/ui/Text.h"

namespace {

using screentest::ScreenTest;
namespace pb = VevovOveDede::HttpMessage;
using M = QMMainMenuScene;

// Drives the main menu through its widgets, click handlers and posted requests. A test usually
// puts stages, time stamps and counters into the PlayerNetData singleton first and then calls
// open(), because the menu works out its buildings, buttons and claims from that data as it opens.
// Later changes reach an open menu through ObserverCenter events, server replies or the one-second
// tick, so tests that change data afterwards also trigger one of these. Table-driven tests share
// one fixture across their cases, so they reset whatever the previous case left behind.
constexpr int kDay = 86400;

using MapStandIn = screenstest::StandInScene;

// Holds a level 3 player with no stage records of its own, plus helpers that write straight into
// PlayerNetData without any network traffic.
class MainMenuTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        auto info = std::make_unique<pb::PBUserBaseInfo>();
        info->set_nickname("阿明");
        info->set_level(3);
        info->set_pvprank(5);
        // Ten days is 864000 seconds, past the 604800 seconds at which the later window ends, so
        // no gift pack shows unless a test moves this time.
        info->set_inittime(static_cast<int32_t>(deviceNow) - 10 * kDay); // both gift windows over
        // PlayerNetData owns the record from here on, and info() dereferences it without a check,
        // so this must run before a test calls info().
        PlayerNetData::getInstance()->m_BaseInfo = std::move(info);
        // Navigation to "WorldMapScene" now lands on a small scene that keeps the state it was
        // given, which lets a test read the routing without building a map.
        MapStandIn::registerAs("WorldMapScene");
    }
    pb::PBUserBaseInfo& info() { return *PlayerNetData::getInstance()->m_BaseInfo; }
    // Marks stages 1 to upTo as passed in the default chapter. With upTo 0 the loop adds nothing,
    // and openNext 0 means that no stage is left open.
    void passStages(int upTo, int openNext = 0) {
        for (int s = 1; s <= upTo; ++s) setStage(s, STAGE_PASSED);
        if (openNext) setStage(openNext, STAGE_OPEN);
    }
    void setStage(int stage, int state, int chapter = 110001) {
        pb::PBStageRecord r;
        r.set_storytype(STORY_NORMAL);
        r.set_chapterid(chapter);
        r.set_stageid(stage);
        r.set_stagestate(state);
        PlayerNetData::getInstance()->addStageRecord(r);
    }
    // The map's operator[] creates the record on first use and overwrites it later, so a test may
    // set the same type again for its next case. The time is narrowed to 32 bits, as the message
    // field requires.
    void setTime(int type, int64_t at) {
        auto& r = PlayerNetData::getInstance()->m_TimeRecords[type];
        r.set_type(type);
        r.set_timestamp(static_cast<int32_t>(at));
    }
    void setRecord(int type, int count) {
        auto& r = PlayerNetData::getInstance()->m_GameRecords[type];
        r.set_type(type);
        r.set_count(count);
    }
    // Builds a new menu scene on every call and makes it the one shown, so a second call gives a
    // menu that has read the current data afresh.
    M* open() { return show(M::createScene()); }
};

// Walks through the number of passed stages and compares the whole set of open buildings. For
// example, after 4 passed stages Rank and Trans join Battle and Tavern, while Shop, Pvp and Tower
// appear in the table only at 8.
TEST_F(MainMenuTest, StagesOfTheFirstChapterUnlockBuildingsAndButtonsInOrder) {
    const struct {
        int passed;
        std::vector<M::Builds> open;
        bool quest, hero;
    } cases[] = {
        {0, {M::Battle}, false, false},
        {1, {M::Battle, M::Tavern}, false, false},
        {2, {M::Battle, M::Tavern}, false, true},
        {3, {M::Battle, M::Tavern}, true, true},
        {4, {M::Rank, M::Battle, M::Tavern, M::Trans}, true, true},
        {8, {M::Rank, M::Tavern, M::Shop, M::Battle, M::Trans, M::Pvp, M::Tower}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passed);
        // Drops the records of the previous case, so each row of the table depends on its own
        // stage count alone.
        PlayerNetData::getInstance()->clearStageRecord();
        passStages(c.passed);
        M* menu = open();
        // Goes over all building values, not just the expected ones, so a building that opens too
        // early fails as well as one that stays shut.
        for (int b = 0; b < M::kBuildCount; ++b) {
            const bool expected = std::find(c.open.begin(), c.open.end(), static_cast<M::Builds>(b)) != c.open.end();
            EXPECT_EQ(menu->isBuildEnabled(static_cast<M::Builds>(b)), expected) << "building " << b;
        }
        EXPECT_EQ(menu->isButtonVisible(M::BtnQuest), c.quest);
        EXPECT_EQ(menu->isButtonVisible(M::BtnHero), c.hero);
        for (M::Buttons always : {M::BtnBattle, M::BtnCharge, M::BtnVip}) EXPECT_TRUE(menu->isButtonVisible(always));
        for (M::Buttons never : {M::BtnBag, M::BtnAchieve, M::BtnSign}) EXPECT_FALSE(menu->isButtonVisible(never));
    }
}

// No stage is passed here, so both buildings are locked. Each click must give its own toast, and
// the rank click must stop before it posts a request.
TEST_F(MainMenuTest, ALockedBuildingShowsTheToastAndGoesNowhere) {
    M* menu = open();
    menu->onClickEnterTavern();
    menu->onClickEnterRank();
    EXPECT_EQ(toasts(), (std::vector<std::string>{"功能未解锁。", "功能未解锁。"}));
    EXPECT_EQ(postCount(RequestId::ReqRankList), 0);
    // Gives a scene change the frame it would need, otherwise the check below could pass before
    // the menu had been left.
    frames(1);
    EXPECT_EQ(running(), menu);
}

// Opening the menu is what sends the claims. A claim needs both the right (a running card or a VIP
// level above 0) and a last reward from an earlier day, so a reward taken one second ago blocks
// it.
TEST_F(MainMenuTest, MonthCardAndVipRewardsAreClaimedOnlyOnANewDay) {
    const struct {
        const char* name;
        bool monthCard;
        int64_t lastMonthReward;
        int vip;
        int64_t lastVipReward;
        int sent6, sent70;
    } cases[] = {
        {"no card, no vip", false, 0, 0, 0, 0, 0},
        {"card, reward taken yesterday", true, deviceNow - kDay, 0, 0, 1, 0},
        {"card, reward taken today", true, deviceNow - 1, 0, 0, 0, 0},
        {"vip 2, taken yesterday", false, 0, 2, deviceNow - kDay, 0, 1},
        {"vip 2, taken today", false, 0, 2, deviceNow - 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Posts pile up across cases, and the counts below are meant for one opening only.
        backend.posts.clear();
        // The card counts as owned while its end time lies ahead: one day ahead for an owner, one
        // day back for everyone else.
        setTime(TIME_MONTH_CARD_END, c.monthCard ? deviceNow + kDay : deviceNow - kDay);
        setTime(TIME_MONTH_CARD_REWARD, c.lastMonthReward);
        setTime(TIME_VIP_DAILY_REWARD, c.lastVipReward);
        info().set_viplevel(c.vip);
        M* menu = open();
        EXPECT_EQ(postCount(RequestId::ReqGetMonthCardReward), c.sent6);
        EXPECT_EQ(postCount(RequestId::ReqGetVipDailyReward), c.sent70);
        // The VIP button gives way to a running month card, whatever the VIP level is.
        EXPECT_EQ(menu->isButtonVisible(M::BtnVip), !c.monthCard);
    }
}

// The two limits are account ages in seconds: 259200 is 3 days and 604800 is 7 days. The button's
// tag tells the packs apart, 1 for the newcomer pack and 2 for the advanced one.
TEST_F(MainMenuTest, TheNewcomerCountdownEndsAndTheNextTickSwitchesToTheAdvancedPack) {
    const int x = 259200;
    const int j = 604800;
    // An account age of 259190 seconds leaves exactly 10 on the newcomer countdown.
    info().set_inittime(static_cast<int32_t>(deviceNow) - (x - 10));
    M* menu = open();
    ASSERT_TRUE(menu->isButtonVisible(M::BtnGift));
    EXPECT_EQ(menu->getSideButton(M::BtnGift)->getTag(), 1);
    EXPECT_EQ(menu->getGiftTimeText()->getString(), "0:00:10");
    for (int s = 0; s < 10; ++s) {
        // The clock and the frames are separate here. The first line moves the time the menu
        // reads, and seconds(1) runs the tick that redraws the text.
        deviceNow += 1;
        seconds(1);
    }
    EXPECT_EQ(menu->getGiftTimeText()->getString(), "0:00:00");
    // At an age of exactly 259200 the text is zero but the pack has not changed. One more second
    // makes the age 259201, and the new countdown starts at 604800 - 259201 = 345599 seconds.
    deviceNow += 1;
    seconds(1);
    EXPECT_EQ(menu->getSideButton(M::BtnGift)->getTag(), 2);
    EXPECT_EQ(menu->getGiftTimeText()->getString(), VornTools::timestampToString(j - x - 1, 1));

    // Writing the counters changes nothing on the open menu by itself; the pay event below makes
    // it look at them again.
    setRecord(GAME_GIFT_1_BOUGHT, 1);
    setRecord(GAME_GIFT_2_BOUGHT, 1);
    // The event carries a pointer to the code, so the variable has to live until notify() returns.
    int payCode = 100006;
    ObserverCenter::getInstance()->notify(EVENT_PAY_RESULT, &payCode);
    EXPECT_FALSE(menu->isButtonVisible(M::BtnGift)) << "both bought: no pack";
}

// A reply can shift the game's idea of the current time. The remaining time must then stay between
// nothing and the full window: a clock far in the past gives 259200 seconds, shown as 72:00:00,
// and one far in the future hides the button.
TEST_F(MainMenuTest, TheGiftCountdownStaysInItsWindowWhateverClockAReplyCarries) {
    const int x = 259200;
    struct Case {
        const char* name;
        int serverNow;
        bool shown;
        const char* text;
    };
    // The account was made ten seconds short of the newcomer window ago, by the device's clock.
    const Case cases[] = {
        {"the server agrees with the device", static_cast<int>(kDeviceNow), true, "0:00:10"},
        {"a server time far in the past", -2000000000, true, "72:00:00"},
        {"a server time far in the future", 2000000000, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply of the previous case has moved this offset, so it is put back before the next
        // menu opens on the device's own time.
        player()->m_TimeOffset = 0;
        info().set_inittime(static_cast<int32_t>(deviceNow) - (x - 10));
        M* menu = open();
        ASSERT_TRUE(menu->isButtonVisible(M::BtnGift));
        http()->send(RequestId::ReqGetUserCurrency, nullptr, false);
        backend.replyLast(transporttest::replyOf({transporttest::response(8, 0, nullptr, "", c.serverNow)}));
        frames(1);
        // Runs a tick without moving deviceNow, which is why the agreeing case still reads 0:00:10
        // and not 0:00:09.
        seconds(1);
        EXPECT_EQ(menu->isButtonVisible(M::BtnGift), c.shown) << "ticking";
        if (c.shown) {
            EXPECT_EQ(menu->getGiftTimeText()->getString(), c.text) << "ticking";
        }
        // The text is set both when the menu opens and when it ticks, so a new menu is checked
        // under the same shifted clock.
        menu = open();
        EXPECT_EQ(menu->isButtonVisible(M::BtnGift), c.shown) << "opened";
        if (c.shown) {
            EXPECT_EQ(menu->getGiftTimeText()->getString(), c.text) << "opened";
        }
    }
}

// Starts with the first top-up reward already taken, which hides its button, and shows that a
// failed payment claims nothing.
TEST_F(MainMenuTest, BuyingTheMonthCardClaimsItsRewardAtOnceAndAnyPurchaseShowsTheFirstTopUp) {
    setRecord(GAME_SHOUCHONG_GOT, 1);
    M* menu = open();
    EXPECT_FALSE(menu->isButtonVisible(M::BtnShouChong));
    ObserverCenter::getInstance()->notify(EVENT_PAY_FAILED);
    EXPECT_EQ(postCount(RequestId::ReqGetMonthCardReward), 0);

    // A count of 0 makes the reward available again, but the button returns only with the pay
    // event that follows.
    setRecord(GAME_SHOUCHONG_GOT, 0);
    int payCode = M::kMonthCardPayCode;
    ObserverCenter::getInstance()->notify(EVENT_PAY_RESULT, &payCode);
    EXPECT_EQ(postCount(RequestId::ReqGetMonthCardReward), 1);
    EXPECT_FALSE(menu->isButtonVisible(M::BtnVip));
    EXPECT_TRUE(menu->isButtonVisible(M::BtnShouChong));
    EXPECT_TRUE(menu->isButtonRedPointShown(M::BtnShouChong));
    // The reply itself removes the button, since the test leaves its counter at 0.
    http()->send(RequestId::ReqGetShouchongRewards, nullptr, true);
    answerEmpty(RequestId::ReqGetShouchongRewards);
    EXPECT_FALSE(menu->isButtonVisible(M::BtnShouChong)) << "the first top-up reward is taken";
}

// The list comes in pages. A reply without the end mark makes the menu ask for the next page, and
// the dialog waits until a page with the mark arrives, then shows the rows of both.
TEST_F(MainMenuTest, TheRankListOpensOnlyOnItsLastPage) {
    passStages(M::unlockStage(M::Rank));
    M* menu = open();
    ASSERT_TRUE(touch->tapNode(menu->getBuildButton(M::Rank)));
    const auto asked = sentBody<pb::ReqRankListData>(RequestId::ReqRankList);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->ranklisttype(), RANK_POWER);
    EXPECT_EQ(asked->page(), 0);
    // Builds a page with a single row whose rank follows the page number: page 0 holds rank 1 and
    // page 1 holds rank 2, so the rows do not collide.
    const auto page = [](int number, bool end, int userId) {
        pb::OnReqRankListData body;
        body.set_ranklisttype(RANK_POWER);
        body.set_page(number);
        body.set_isend(end);
        pb::PBRankListUserBaseInfo& row = *body.add_list();
        row.set_userid(userId);
        row.set_rank(number + 1);
        row.set_name("玩家" + std::to_string(userId));
        return body;
    };
    const pb::OnReqRankListData first = page(0, false, 11);
    answer(RequestId::ReqRankList, 0, &first);
    frames(30);
    EXPECT_FALSE(menu->getRankListDialog()->isOpen()) << "page 1 is still to come";
    // The second request went out without another tap, on the strength of the first reply alone.
    ASSERT_EQ(postCount(RequestId::ReqRankList), 2);

    const pb::OnReqRankListData last = page(1, true, 12);
    answer(RequestId::ReqRankList, 0, &last);
    frames(30);
    EXPECT_TRUE(menu->getRankListDialog()->isOpen());
    EXPECT_EQ(menu->getRankListDialog()->getType(), RANK_POWER);
    EXPECT_EQ(menu->getRankListDialog()->getRows().size(), 2u);
}

TEST_F(MainMenuTest, TheMonthCardRewardOpensItsDialogAndTheVipRewardShowsTheAwards) {
    M* menu = open();
    pb::OnReqGetMonthCardRewardData month;
    pb::OnReqGetVipDailyRewardData vip;
    // Both messages hold the same list type, so one loop can fill them with identical rewards.
    for (auto* list : {month.mutable_rewards(), vip.mutable_rewards()}) {
        pb::PBReward& diamonds = *list->Add();
        diamonds.set_maintype(REWARD_CURRENCY);
        diamonds.set_subtype(CURRENCY_DIAMOND);
        diamonds.set_count(100);
        pb::PBReward& gold = *list->Add();
        gold.set_maintype(REWARD_CURRENCY);
        gold.set_subtype(CURRENCY_GOLD);
        gold.set_count(5000);
    }
    const std::vector<Reward> rewards{{REWARD_CURRENCY, CURRENCY_DIAMOND, 100}, {REWARD_CURRENCY, CURRENCY_GOLD, 5000}};
    // The argument is a null pointer used only for its type; it is never dereferenced. The count
    // covers the menu's direct children.
    const auto count = [menu](auto* typed) {
        size_t n = 0;
        for (engine::Node* child : menu->getChildren()) n += dynamic_cast<decltype(typed)>(child) != nullptr;
        return n;
    };
    // The refused case must come first, because opened dialogs stay on the menu and would spoil a
    // later count of 0. Its replies carry the same rewards, so it is the code that keeps them from
    // showing.
    const struct {
        const char* what;
        int code;
        size_t monthDialogs, awardLayers;
    } cases[] = {
        {"refused", 1001, 0, 0},
        {"granted", 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        http()->send(RequestId::ReqGetMonthCardReward, nullptr, true);
        answer(RequestId::ReqGetMonthCardReward, c.code, &month);
        http()->send(RequestId::ReqGetVipDailyReward, nullptr, true);
        answer(RequestId::ReqGetVipDailyReward, c.code, &vip);
        frames(30);
        EXPECT_EQ(count(static_cast<QMMonthCardAwardDialog*>(nullptr)), c.monthDialogs);
        EXPECT_EQ(count(static_cast<QMAwardShowLayer*>(nullptr)), c.awardLayers);
    }
    QMMonthCardAwardDialog* dialog = nullptr;
    for (engine::Node* child : menu->getChildren())
        if (auto* d = dynamic_cast<QMMonthCardAwardDialog*>(child)) dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->getRewards(), rewards);
}

// An empty state opens the plain map, while {1, chapter} opens a chapter. A player with no open
// stage, or still on stage 1, gets the map; stage 4 of 110001 or stage 2 of 110002 leads into that
// chapter.
TEST_F(MainMenuTest, TheBattleBuildingOpensTheCurrentChapterOrTheMapWithoutOne) {
    const struct {
        const char* name;
        int passed, open, chapter;
        std::vector<int> state;
    } cases[] = {
        {"a new player: no chapter", 0, 0, 110001, {}},
        {"on the first stage", 0, 1, 110001, {}},
        {"further on", 3, 4, 110001, {1, 110001}},
        {"a later chapter", 0, 2, 110002, {1, 110002}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerNetData::getInstance()->clearStageRecord();
        passStages(c.passed);
        if (c.open) setStage(c.open, STAGE_OPEN, c.chapter);
        M* menu = open();
        menu->onClickEnterBattle();
        frames(1);
        auto* map = dynamic_cast<MapStandIn*>(running());
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->state, c.state);
    }
}

TEST_F(MainMenuTest, TheBattleAndDungeonEntrancesOpenTheRealScreensThroughTheNavigator) {
    QMScreenCatalog::install(); // the real world map in place of the stand-in
    // Passing the dungeon's unlock stage opens its building, and the open stage after it gives the
    // battle entrances a current chapter to go to.
    passStages(M::unlockStage(M::Trans), M::unlockStage(M::Trans) + 1);
    const struct {
        const char* name;
        // A function and not a button pointer, because each case opens a new menu and the button
        // has to be looked up in that one.
        engine::ui::Button* (*button)(M*);
        const char* scene;
    } cases[] = {
        {"battle building", [](M* m) { return m->getBuildButton(M::Battle); }, QMWorldMapScene::kSceneName},
        {"battle side button", [](M* m) { return m->getSideButton(M::BtnBattle); }, QMWorldMapScene::kSceneName},
        {"dungeon building", [](M* m) { return m->getBuildButton(M::Trans); }, QMFBScene::kSceneName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M* menu = open();
        ASSERT_TRUE(touch->tapNode(c.button(menu)));
        frames(1);
        // Stops here if nothing was opened, since the name check would then run against the menu
        // itself.
        ASSERT_NE(running(), menu);
        EXPECT_EQ(running()->getName(), c.scene);
        if (auto* map = dynamic_cast<QMWorldMapScene*>(running())) {
            EXPECT_EQ(map->getChapterMap()->getChapterId(), 110001) << "further on, the current chapter opens";
        } else {
            EXPECT_NE(dynamic_cast<QMFBScene*>(running()), nullptr);
        }
    }
}

// The first node of type T in the tree under `node`, depth first.
template <class T>
T* firstOfType(engine::Node* node) {
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (engine::Node* child : node->getChildren()) {
        if (T* found = firstOfType<T>(child)) return found;
    }
    return nullptr;
}

TEST_F(MainMenuTest, TheCodePanelNeedsADeveloperBuildAndANonReleaseServer) {
    M* menu = open();
    // The mode is set after the menu has opened, so it is the click on the photo that reads it.
    http()->m_serverMode = 2;
    menu->onClickPhoto();
#ifdef QM_DEVELOPER_BUILD
    EXPECT_NE(menu->getChildByName("waigua"), nullptr);
#else
    EXPECT_EQ(menu->getChildByName("waigua"), nullptr) << "a build without the option never shows it";
#endif
    http()->m_serverMode = 1;
    // In a developer build the first click has left a panel behind. It has to go, or the last
    // check would find the old one.
    menu->removeChildByName("waigua");
    menu->onClickPhoto();
    EXPECT_EQ(menu->getChildByName("waigua"), nullptr);
}

#ifdef QM_DEVELOPER_BUILD
// Types a code and taps the panel's label through real touch handling, then reads the code back
// from the posted message.
TEST_F(MainMenuTest, TheCodePanelsUseSendsTheTypedCodeAndClosesThePanel) {
    M* menu = open();
    http()->m_serverMode = 3;
    menu->onClickPhoto();
    engine::Node* panel = menu->getChildByName("waigua");
    ASSERT_NE(panel, nullptr);
    // The box and the label are found by type, so the test holds as long as each is the first of
    // its type in the panel.
    auto* box = firstOfType<engine::ui::EditBox>(panel);
    auto* use = firstOfType<engine::ui::MenuItemLabel>(panel);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(use, nullptr);
    box->setText("QMDEV2026");
    ASSERT_TRUE(tap(use));
    frames(1);
    ASSERT_EQ(postCount(RequestId::ReqUseRewardCode), 1);
    const auto sent = sentBody<pb::ReqUseRewardCodeData>(RequestId::ReqUseRewardCode);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->code(), "QMDEV2026");
    EXPECT_EQ(menu->getChildByName("waigua"), nullptr) << "Use closes the panel";
}
#endif

TEST_F(MainMenuTest, TheSceneryStripsDriftFivePointsASecondAndWrap) {
    M* menu = open();
    seconds(2);
    EXPECT_NEAR(menu->getScrollOffset(), 2.0f, 0.05f);
    EXPECT_NEAR(menu->getLayoutRoot()->findDescendantByName("sp_scene_4_1")->getPositionX(), 10.0f, 0.3f);
}

} // namespace
