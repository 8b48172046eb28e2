// The story maps, the daily dungeons, the arena and the tower against the dev
// server, the way a player goes: every move is a tap on the real screen's button through the
// real dispatcher, every screen is built by the navigator from the screen
// catalog, every battle is played on auto battle at the fixed step, and what
// the server stored is read back by fetching it again. The road starts at
// the main menu after the login requests; the tutorial is not loaded (no
// start scene ran), so no guide stands in the way.

#include "tests/e2e/transport/GameRoadStack.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/BattleScene/Dialogs/QMGameEndDialog.h"
#include "Classes/BattleScene/Dialogs/QMGameLevelUpDialog.h"
#include "Classes/BattleScene/Hud/QMGameUILayer.h"
#include "Classes/BattleScene/Menus/QMPvePrepareMenu.h"
#include "Classes/BattleScene/Pve/PvePhase.h"
#include "Classes/BattleScene/Pve/QMPveController.h"
#include "Classes/BattleScene/Pve/QMPveScene.h"
#include "Classes/BattleScene/Dialogs/QMAreneEndDialog.h"
#include "Classes/BattleScene/Hud/QMPvpUILayer.h"
#include "Classes/BattleScene/Pvp/PvpPhase.h"
#include "Classes/BattleScene/Pvp/QMPvpController.h"
#include "Classes/BattleScene/Pvp/QMPvpPrepareMenu.h"
#include "Classes/BattleScene/Pvp/QMPvpScene.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Screens/Arena/QMPvpListMenu.h"
#include "Classes/Screens/Arena/QMPvpListNode.h"
#include "Classes/Screens/Dungeon/QMFBScene.h"
#include "Classes/Screens/MainMenu/QMMainMenuScene.h"
#include "Classes/Screens/QMScreenCatalog.h"
#include "Classes/Screens/Stage/QMStageInfoDialog.h"
#include "Classes/Screens/Stage/QMSweepResultDialog.h"
#include "Classes/Screens/WorldMap/QMChapterMapLayer.h"
#include "Classes/Screens/WorldMap/QMChapterMapStageNode.h"
#include "Classes/Screens/Tower/QMTowerMenu.h"
#include "Classes/Screens/WorldMap/QMWorldMapScene.h"
#include "engine/app/Director.h"
#include "engine/base/TaskQueue.h"
#include "engine/input/TouchInjector.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

namespace pb = VevovOveDede::HttpMessage;
using namespace std::chrono_literals;
using Menu = QMMainMenuScene;

// The same number is the chapter id in story requests and records and the tag of the chapter's
// area button on the world map, so the tests can look a button up by it.
constexpr int kChapter = 110001;

// Fixture shared by the roads below. The helpers cover one leg each, and tests chain them: clear
// stages, reach the main menu, press through the screens, fight, refetch. A fatal assertion inside
// a helper ends only that helper, so tests check returned pointers again before using them.
class MapsRoadTest : public transporttest::GameRoadStack {
protected:
    // The base set-up has to come first, because the touch injector is built on the event
    // dispatcher of the director it provides.
    void SetUp() override {
        GameRoadStack::SetUp();
        // After the start button the fight helpers send no input, so auto battle has to do the
        // fighting. The second setting is the one for the pvp scene, which the arena and the tower
        // share.
        QMUserSetting::getInstance()->setAutoBattle(true);
        QMUserSetting::getInstance()->setPvpAutoBattle(true);
        // What the loading scene preloads for every screen.
        for (const char* atlas : {"ui/common.plist", "ui/battle.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        }
        touch = std::make_unique<engine::TouchInjector>(*director()->getEventDispatcher());
    }
    void TearDown() override {
        // The injector was built on the director's dispatcher, so it is released before the base
        // class takes its part down.
        touch.reset();
        GameRoadStack::TearDown();
    }

    static PlayerNetData* player() { return PlayerNetData::getInstance(); }

    // Steps frames until `done`, waiting on the transport only while a request
    // is out; false when `maxFrames` passed first.
    bool playUntil(const std::function<bool()>& done, unsigned maxFrames = 600) {
        // The condition is tested before each step, so one that already holds costs no frame. At
        // 60 frames to the second, the default 600 frames are ten seconds of game time.
        for (unsigned i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            // Frames run faster than real time, so without this wait the frame budget could be
            // used up before an answer arrives. With a request out, 600 frames allow up to about
            // 12 seconds (600 x 20 ms); with none out, nothing holds a long battle back.
            director()->getTaskQueue()->waitForTasks(http()->liveCount() > 0 ? 20ms : 0ms);
            director()->stepFrames(1);
        }
        // One last look, so that a condition met by the final step still counts.
        return done();
    }
    // Lets running animations and requests finish.
    void settle(unsigned frames = 60) {
        // The condition is never true, so exactly `frames` frames are stepped and the false result
        // is ignored. Requests still out after that are waited for separately.
        playUntil([] { return false; }, frames);
        ASSERT_TRUE(runUntil([&] { return http()->liveCount() == 0; }));
    }

    // A finger on the button, which must be on screen and enabled; the caller
    // checks what the tap did.
    void press(engine::ui::Button* button) {
        // Callers pass lookups by name straight in, so a missing button ends here as a test
        // failure and not as a null access.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << button->getName();
        ASSERT_TRUE(touch->tapNode(button)) << button->getName();
        // One frame lets the tap take effect. Scene changes and replies take longer, so callers
        // follow up with playUntil.
        director()->stepFrames(1);
    }

    // Expectations are used instead of assertions because a fatal gtest assertion cannot stand in
    // a function that returns a value. If the menu never came up the result is null, which callers
    // check.
    Menu* toMainMenu() {
        QMUIManager::getInstance()->EnterMainMenu();
        EXPECT_TRUE(playUntil([] { return running<Menu>() != nullptr; }));
        settle();
        return running<Menu>();
    }

    // Looks the node up by stage id, not by its place in the list. The result is null when the map
    // has no node for that stage.
    QMChapterMapStageNode* flag(QMChapterMapLayer* map, int stage) {
        for (QMChapterMapStageNode* node : map->getStageNodes()) {
            if (node->getStageId() == stage) return node;
        }
        return nullptr;
    }

    // From the open chapter map: the stage's flag, then its info dialog.
    QMStageInfoDialog* openStage(QMChapterMapLayer* map, int stage) {
        QMChapterMapStageNode* node = flag(map, stage);
        EXPECT_NE(node, nullptr) << "stage " << stage;
        if (!node) return nullptr;
        press(node->getButton());
        // The map hands out its dialog right after the tap, so having the pointer does not show
        // that the dialog was filled. The wait is for its stage index to become the requested one.
        QMStageInfoDialog* dialog = map->getStageInfoDialog();
        EXPECT_TRUE(playUntil([&] { return dialog->getStageIdx() == stage; }));
        // Half a second for the dialog to come to rest before a caller taps a button on it.
        settle(30);
        return dialog;
    }

    QMPveScene* battle() { return running<QMPveScene>(); }
    // Gives -1 while no battle scene is running, so conditions can poll it across a scene change
    // without touching a null scene. pvpPhase does the same for the pvp scene.
    int phase() { return battle() ? battle()->getController()->getCurStateId() : -1; }
    QMPvpScene* pvp() { return running<QMPvpScene>(); }
    int pvpPhase() { return pvp() ? pvp()->getController()->getCurStateId() : -1; }

    // From the open arena or tower preparation: its start button, then the
    // fight on auto battle to its end.
    void fightPvp() {
        // Lets the preparation screen come to rest, since the tap goes to where the button is on
        // screen.
        settle(60);
        press(pvp()->getHud()->getPrepareMenu()->getStartButton());
        // Compared with >= because the controller may already have passed this state when it is
        // polled.
        ASSERT_TRUE(playUntil([&] { return pvpPhase() >= PVP_TO_BATTLE; }));
        // The limit is 60 * 150 = 9000 frames, or 150 seconds of game time. Waiting for the result
        // dialog is left to the caller, because the arena and the tower each show a different one.
        ASSERT_TRUE(playUntil([&] { return pvpPhase() == PVP_END; }, 60 * 150)) << "phase " << pvpPhase();
    }

    // From the prepare menu's start button to the result dialog on auto battle.
    // `during` runs every frame of the fight.
    void fightToResult(const std::function<void()>& during = {}) {
        // The scene may still be changing when this is called, so battle() is tested before its
        // hud is used.
        ASSERT_TRUE(playUntil([&] { return battle() && battle()->getHud()->getPrepareMenu()->isOpen(); }));
        settle(60);
        press(battle()->getHud()->getPrepareMenu()->getStartButton());
        ASSERT_TRUE(playUntil([&] { return phase() >= PVE_TO_BATTLE; }));
        // `during` runs ahead of the phase test on every poll, so it can still influence the fight
        // in that frame. The limit is 60 * 60 * 6 = 21600 frames, six minutes of game time.
        ASSERT_TRUE(playUntil(
            [&] {
                if (during) during();
                return phase() == PVE_END;
            },
            60 * 60 * 6))
            << "phase " << phase();
        QMGameEndDialog* end = battle()->getHud()->getEndDialog();
        // An open dialog is not enough: callers press its main button next, so the wait also
        // covers the button becoming touchable, for up to 20 seconds of game time.
        ASSERT_TRUE(playUntil([&] { return end->isOpen() && end->getMainButton()->isTouchEnabled(); }, 60 * 20));
        // The reply to the submitted result must be in before callers compare gold, experience and
        // records.
        ASSERT_TRUE(runUntil([&] { return http()->liveCount() == 0; }));
    }

    // Wins stages 1..upTo of the first chapter the way the battle scene reports
    // them (start, then a won result, whole hit points left), for the roads
    // that begin further on.
    void clearStages(int upTo) {
        // Stages are won in ascending order because each win opens the next one. With upTo = 3 the
        // server gets start and result for stage 1, then 2, then 3.
        for (int stage = 1; stage <= upTo; ++stage) {
            auto start = std::make_unique<pb::ReqStartStoryData>();
            start->set_storytype(STORY_NORMAL);
            start->set_chapterid(kChapter);
            start->set_stageid(stage);
            http()->send(pb::ReqStartStory, std::move(start), true);
            // The start must be answered before the result goes out, so the server sees the two in
            // that order.
            ASSERT_TRUE(runUntil([&] { return http()->liveCount() == 0; }));
            auto result = std::make_unique<pb::ReqSubmitStoryResultData>();
            result->set_storytype(STORY_NORMAL);
            result->set_chapterid(kChapter);
            result->set_stageid(stage);
            result->set_lefthp(player()->m_BaseInfo->hp());
            result->set_iswin(true);
            http()->send(pb::ReqSubmitStoryResult, std::move(result), true);
            ASSERT_TRUE(runUntil([&] { return http()->liveCount() == 0; }));
        }
        // The battle scene keeps the changed records of a result; here they are fetched.
        refetch(pb::ReqGetUserStageRecord);
        // Checks the fetched records stage by stage, so a refused win shows up here and not later
        // as a building that stays shut.
        for (int stage = 1; stage <= upTo; ++stage) {
            ASSERT_TRUE(PlayerNetDataHelper::getInstance()->getStagePassed(STORY_NORMAL, kChapter, stage)) << stage;
        }
    }

    // What the server stored of one part, read back: the client's copy is
    // dropped and fetched again.
    void refetch(RequestId part) {
        // Emptying the client's copy first means a later check cannot pass on a value that was
        // only changed locally. Records looked up before this call are dropped with it, so look
        // them up again afterwards.
        switch (part) {
            case pb::ReqGetUserStageRecord: player()->clearStageRecord(); break;
            case pb::ReqGetUserCurrency: player()->m_Currencies.clear(); break;
            case pb::ReqGetUserDailyLimit: player()->m_DailyLimits.clear(); break;
            case pb::ReqGetUserItem: player()->m_SpecialItems.clear(); break;
            case pb::ReqGetUserPower: player()->m_Powers.clear(); break;
            case pb::ReqGetUserEventRecord: player()->m_EventRecords.clear(); break;
            // A part without a case fails the test, because fetching it without clearing would
            // prove nothing. A new part needs its own case here.
            default: FAIL() << "no part " << part;
        }
        http()->send(part, nullptr, true);
        ASSERT_TRUE(runUntil([&] { return http()->liveCount() == 0; }));
    }

    int64_t gold() const { return player()->getCurrency(CURRENCY_GOLD); }
    int exp() const { return player()->m_BaseInfo->exp(); }
    int storyPower() const {
        const auto* power = player()->getPower(POWER_STORY);
        return power ? power->count() : 0;
    }

    std::unique_ptr<engine::TouchInjector> touch;
};

// Starts from a new player and follows one win through three places: the battle state's awards,
// the client's player data, and the stage records fetched from the server. Returning to the map is
// part of the road, as it changes the stored state of stage 2.
TEST_F(MapsRoadTest, TheBattleBuildingLeadsThroughTheMapsIntoStageOneAndTheWinOpensStageTwo) {
    Menu* menu = toMainMenu();
    ASSERT_NE(menu, nullptr);
    press(menu->getBuildButton(Menu::Battle));
    ASSERT_TRUE(playUntil([] { return running<QMWorldMapScene>() != nullptr; }));
    settle();
    QMWorldMapScene* world = running<QMWorldMapScene>();
    EXPECT_FALSE(world->getChapterMap()->isOpen()) << "on the first stage the world map opens plain";

    // The first chapter's area is open; the rest are covered and do nothing.
    engine::ui::Button* area = nullptr;
    // Buttons and covers are parallel lists, so index i names the same area in both. If no button
    // carries the chapter's tag, `area` stays null and the press below fails.
    for (size_t i = 0; i < world->getAreaButtons().size(); ++i) {
        engine::ui::Button* button = world->getAreaButtons()[i];
        if (button->getTag() == kChapter) area = button;
        EXPECT_EQ(world->getCovers()[i]->isVisible(), button->getTag() != kChapter) << button->getTag();
    }
    press(area);
    QMChapterMapLayer* map = world->getChapterMap();
    ASSERT_TRUE(playUntil([&] { return map->getChapterId() == kChapter; }));
    settle();
    ASSERT_NE(flag(map, 1), nullptr);
    ASSERT_NE(flag(map, 2), nullptr);
    // Only "not locked" is asked, since an unlocked stage can be newly opened or open, and the two
    // change when the map is seen.
    EXPECT_NE(flag(map, 1)->getState(), STAGE_LOCKED);
    EXPECT_EQ(flag(map, 2)->getState(), STAGE_LOCKED);

    QMStageInfoDialog* info = openStage(map, 1);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->getSweepPanel()->isVisible()) << "no sweep before the stage is passed";
    // The starting values are taken before the fight begins, so the difference afterwards holds
    // only what this battle paid.
    const int64_t goldBefore = gold();
    const int expBefore = exp();
    press(info->findDescendantByName<engine::ui::Button>("btn_start"));
    fightToResult();

    const QMGameState* state = QMGameState::getInstance();
    ASSERT_EQ(state->result, BattleResult::Win) << "chapter 1 stage 1 is won on auto battle";
    EXPECT_EQ(seen(pb::ReqStartStory), 1);
    EXPECT_EQ(seen(pb::ReqSubmitStoryResult), 1);
    EXPECT_TRUE(state->passNewStage);
    // Awards are added up because a kind may occur more than once: gold entries of 100 and 50
    // would give 150. Entries of other kinds are passed over.
    int64_t goldWon = 0;
    int expWon = 0;
    for (const Reward& award : state->awards) {
        if (award.mainType == REWARD_CURRENCY && award.subType == CURRENCY_GOLD) goldWon += award.count;
        if (award.mainType == REWARD_EXP) expWon += award.count;
    }
    EXPECT_GT(goldWon, 0);
    EXPECT_EQ(gold(), goldBefore + goldWon);
    EXPECT_EQ(exp(), expBefore + expWon);

    refetch(pb::ReqGetUserStageRecord);
    // Looked up only after the refetch, so both pointers refer to records the server sent.
    const auto* first = player()->getStageRecord(STORY_NORMAL, kChapter, 1);
    const auto* second = player()->getStageRecord(STORY_NORMAL, kChapter, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr) << "the win opens the next stage";
    EXPECT_EQ(first->stagestate(), STAGE_PASSED);
    EXPECT_TRUE(first->star1());
    // Still newly opened at this point, because the chapter map has not been shown since the win.
    EXPECT_EQ(second->stagestate(), STAGE_NEWLY_OPENED);

    // The result's button returns to the chapter, which tells the server the
    // new stage has been seen.
    press(battle()->getHud()->getEndDialog()->getMainButton());
    ASSERT_TRUE(playUntil([] { return running<QMWorldMapScene>() != nullptr; }));
    settle();
    // The battle scene replaced the world map, so the map is taken from the scene running now
    // instead of through the earlier pointer.
    map = running<QMWorldMapScene>()->getChapterMap();
    EXPECT_TRUE(map->isOpen());
    EXPECT_EQ(map->getChapterId(), kChapter);
    EXPECT_EQ(flag(map, 1)->getState(), STAGE_PASSED);
    EXPECT_TRUE(flag(map, 1)->getStarPanel()->isVisible());
    EXPECT_NE(flag(map, 2)->getState(), STAGE_LOCKED);
    refetch(pb::ReqGetUserStageRecord);
    // The step from newly opened to open is read from a fresh fetch, which shows that it was
    // stored and not just drawn on the map.
    EXPECT_EQ(player()->getStageRecord(STORY_NORMAL, kChapter, 2)->stagestate(), STAGE_OPEN);
}

// Clearing stage 1 by requests makes its sweep panel available without playing a battle. The
// reward is then checked twice, on the client's own data and after fetching it again.
TEST_F(MapsRoadTest, ASweepOfTheClearedStageShowsWhatTheServerGaveAndKeptAndSpendsOneTicket) {
    clearStages(1);
    refetch(pb::ReqGetUserStageRecord);
    // The count is compared relative to this value, since the win that cleared the stage may
    // already be part of it.
    const int runsBefore = player()->getStageRecord(STORY_NORMAL, kChapter, 1)->dailycount();
    const int tickets = player()->getSpecial(SPECIAL_SWEEP_TICKET);
    ASSERT_GT(tickets, 0);

    // Further on, the battle building opens the current chapter at once.
    Menu* menu = toMainMenu();
    ASSERT_NE(menu, nullptr);
    press(menu->getBuildButton(Menu::Battle));
    // The condition runs on every frame of the scene change, so the world map is tested for null
    // before its chapter is read.
    ASSERT_TRUE(playUntil([] {
        auto* world = running<QMWorldMapScene>();
        return world && world->getChapterMap()->getChapterId() == kChapter;
    }));
    settle();
    QMStageInfoDialog* info = openStage(running<QMWorldMapScene>()->getChapterMap(), 1);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->getSweepPanel()->isVisible());
    EXPECT_EQ(info->getText("lbl_ticket")->getString(), std::to_string(tickets));

    const int64_t goldBefore = gold();
    const int expBefore = exp();
    const int levelBefore = player()->m_BaseInfo->level();
    press(info->findDescendantByName<engine::ui::Button>("btn_sweep"));
    QMSweepResultDialog* result = info->getSweepResultDialog();
    ASSERT_TRUE(playUntil([&] { return result->isOpen(); }));
    EXPECT_EQ(seen(pb::ReqSweepStory), 1);
    EXPECT_FALSE(result->getReturn()->isEnabled()) << "not before the opening has played";

    // The figures shown are what reached the player state, and the server kept the same.
    const int64_t goldShown = std::stoll(result->getCoin()->getString());
    const int expShown = std::stoi(result->getExp()->getString());
    EXPECT_GT(expShown, 0);
    EXPECT_EQ(gold(), goldBefore + goldShown);
    EXPECT_EQ(exp(), expBefore + expShown);
    EXPECT_EQ(player()->getSpecial(SPECIAL_SWEEP_TICKET), tickets - 1);
    EXPECT_EQ(info->getText("lbl_ticket")->getString(), std::to_string(tickets - 1));
    // The checks above read the client's copy. Gold, tickets and the stage record are now fetched
    // and compared once more; experience is not, as refetch has no case for it.
    refetch(pb::ReqGetUserCurrency);
    refetch(pb::ReqGetUserItem);
    refetch(pb::ReqGetUserStageRecord);
    EXPECT_EQ(gold(), goldBefore + goldShown);
    EXPECT_EQ(player()->getSpecial(SPECIAL_SWEEP_TICKET), tickets - 1);
    EXPECT_EQ(player()->getStageRecord(STORY_NORMAL, kChapter, 1)->dailycount(), runsBefore + 1);

    ASSERT_TRUE(playUntil([&] { return result->getReturn()->isEnabled(); }));
    const bool levelledUp = player()->m_BaseInfo->level() != levelBefore;
    // The level-up dialog may not exist, so null counts as closed. Comparing the two booleans
    // catches both a missing dialog after a level gained and one shown without cause.
    EXPECT_EQ(result->getLevelUpDialog() != nullptr && result->getLevelUpDialog()->isOpen(), levelledUp);
    press(result->getReturn());
    EXPECT_TRUE(playUntil([&] { return !result->isOpen(); }));
    EXPECT_TRUE(info->isOpen()) << "the stage dialog stays for another sweep";
}

// Checks the gates a low-level player meets, then plays one run. A win and a loss are both
// accepted, and the checks after the fight hold for either.
TEST_F(MapsRoadTest, TheGoldDungeonIsEnteredThroughItsGatesFoughtAndCountedOnTheServer) {
    // The building itself names the stage it needs. If that were 3, stages 1, 2 and 3 would be won
    // here.
    clearStages(QMMainMenuScene::unlockStage(Menu::Trans));
    Menu* menu = toMainMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isBuildEnabled(Menu::Trans));
    press(menu->getBuildButton(Menu::Trans));
    ASSERT_TRUE(playUntil([] { return running<QMFBScene>() != nullptr; }));
    settle();
    QMFBScene* dungeons = running<QMFBScene>();
    const int level = player()->m_BaseInfo->level();
    // The level is read after the stages were cleared. It has to be below the second difficulty's
    // gate, or the checks for disabled buttons further down would not apply.
    ASSERT_LT(level, QMFBScene::gatesOf(DUNGEON_GOLD).difficult2) << "the gates below are those of a new player";
    const auto* runs = player()->getDailyLimit(DAILY_DUNGEON_1);
    ASSERT_NE(runs, nullptr);
    // Copied into an int because the daily limits are dropped and fetched again before the value
    // is used at the end.
    const int max = runs->max();
    ASSERT_GT(max, 0);
    // The label shows runs left over runs allowed. With a maximum of 2 it reads "2/2" now and
    // "1/2" after the run.
    EXPECT_EQ(dungeons->getPanel(0).text->getString(), std::to_string(max) + "/" + std::to_string(max));
    EXPECT_FALSE(dungeons->getPanel(1).start->isEnabled()) << "the experience dungeon opens at level 10";
    EXPECT_EQ(dungeons->getPanel(1).startTxt->getString(), "未开启");

    press(dungeons->getPanel(0).start);
    // The panel's button only turns to the page of difficulties; the run itself begins with the
    // difficulty button pressed below.
    ASSERT_EQ(dungeons->getPage(), 2);
    EXPECT_TRUE(dungeons->getDegree(0).button->isEnabled());
    EXPECT_FALSE(dungeons->getDegree(1).button->isEnabled());
    EXPECT_EQ(dungeons->getDegree(1).text->getString(), "10级开启");
    EXPECT_FALSE(dungeons->getDegree(2).button->isEnabled());
    const int64_t goldBefore = gold();
    press(dungeons->getDegree(0).button);

    // A minute of auto battle, then, unless decided by then, the ship falls:
    // the road is what is tested here, not the balance of the sample dungeon.
    unsigned fought = 0;
    fightToResult([this, &fought] {
        QMBaseShip* ship = QMGameState::getInstance()->getShip();
        // The order of the tests matters: `fought` grows only in the battle phase, so preparation
        // frames do not use up the minute. From the 3601st counted frame on, the ship is marked
        // dead if there is one.
        if (phase() == PVE_BATTLE && ++fought > 60 * 60 && ship != nullptr) ship->setDead(true);
    });
    const QMGameState* state = QMGameState::getInstance();
    ASSERT_NE(state->result, BattleResult::None);
    EXPECT_EQ(seen(pb::ReqStartDungeon), 1);
    EXPECT_EQ(seen(pb::ReqSubmitDungeonResult), 1);
    int64_t goldWon = 0;
    for (const Reward& award : state->awards) {
        if (award.mainType == REWARD_CURRENCY && award.subType == CURRENCY_GOLD) goldWon += award.count;
    }
    // Ties the two facts together in both directions: a win must pay gold and any other outcome
    // must pay none.
    EXPECT_EQ(goldWon > 0, state->result == BattleResult::Win);
    refetch(pb::ReqGetUserDailyLimit);
    refetch(pb::ReqGetUserCurrency);
    // The run counts as used whether it was won or lost.
    EXPECT_EQ(player()->getDailyLimit(DAILY_DUNGEON_1)->times(), 1);
    // After a loss goldWon is 0, so this then checks that the stored gold did not change.
    EXPECT_EQ(gold(), goldBefore + goldWon);

    // The result's button leads back to the dungeons, one run fewer.
    press(battle()->getHud()->getEndDialog()->getMainButton());
    ASSERT_TRUE(playUntil([] { return running<QMFBScene>() != nullptr; }));
    settle();
    EXPECT_EQ(running<QMFBScene>()->getPanel(0).text->getString(), std::to_string(max - 1) + "/" + std::to_string(max));
}

// Follows one opponent's id from the lobby row through the target check to the submitted result,
// so a mix-up of rows on the way would show.
TEST_F(MapsRoadTest, TheArenaBuildingLeadsToAChallengeWhoseResultLeadsBackToTheLobby) {
    clearStages(QMMainMenuScene::unlockStage(Menu::Pvp));
    Menu* menu = toMainMenu();
    ASSERT_NE(menu, nullptr);
    press(menu->getBuildButton(Menu::Pvp));
    ASSERT_TRUE(playUntil([] { return running<QMPvpListMenu>() != nullptr; }));
    settle();
    QMPvpListMenu* lobby = running<QMPvpListMenu>();
    ASSERT_GE(seen(pb::ReqGetPvpList), 1);
    ASSERT_FALSE(PvpNetData::getInstance()->m_PvpList.empty());

    // The first opponent row in view; the player's own row cannot be challenged.
    QMPvpListNode* opponent = nullptr;
    const int rows = lobby->numberOfCellsInTableView(lobby->getTable());
    for (int idx = 0; idx < rows && !opponent; ++idx) {
        engine::ui::TableViewCell* cell = lobby->getTable()->cellAtIndex(idx);
        // The table may have no cell for a row, in which case an empty list stands in and the row
        // is skipped.
        for (engine::Node* child : cell ? cell->getChildren() : std::vector<engine::Node*>{}) {
            auto* row = dynamic_cast<QMPvpListNode*>(child);
            if (!row) continue;
            if (row->getUserId() == player()->m_BaseInfo->userid()) {
                // Either a hidden or a disabled button is enough to keep the player from
                // challenging their own row.
                EXPECT_FALSE(row->getChallengeButton()->isVisible() && row->getChallengeButton()->isEnabled());
            } else {
                opponent = row;
            }
        }
    }
    ASSERT_NE(opponent, nullptr);
    // Kept as a plain number because the row belongs to the lobby, which is left before the id is
    // compared.
    const int target = opponent->getUserId();
    const int rankBefore = player()->m_BaseInfo->pvprank();
    press(opponent->getChallengeButton());
    ASSERT_TRUE(playUntil([&] { return pvp() && pvp()->getHud()->getPrepareMenu()->isOpen(); }));
    EXPECT_TRUE(ui.dialogs.empty()) << "the server accepted the challenge";
    EXPECT_EQ(lastSeen<pb::ReqCheckPvpTargetData>(pb::ReqCheckPvpTarget)->targetuserid(), target);
    EXPECT_EQ(seen(pb::ReqGetOtherPlayerInfo), 0) << "the button is not a tap on the row";

    fightPvp();
    QMAreneEndDialog* dialog = nullptr;
    ASSERT_TRUE(playUntil(
        [&] {
            // Fetched anew on each poll, because the hud may return null until the dialog is
            // there.
            dialog = pvp()->getHud()->getAreneEndDialog();
            return dialog && dialog->isOpen() && dialog->getButton()->isTouchEnabled();
        },
        60 * 20));
    // The battle state's result is the reference: the dialog and the submitted request must both
    // agree with it, whichever side won.
    const bool win = QMGameState::getInstance()->result == BattleResult::Win;
    EXPECT_EQ(dialog->isWin(), win);
    EXPECT_EQ(seen(pb::ReqStartPvp), 1);
    EXPECT_EQ(seen(pb::ReqSubmitPvpResult), 1);
    auto submitted = lastSeen<pb::ReqSubmitPvpResultData>(pb::ReqSubmitPvpResult);
    ASSERT_TRUE(submitted.has_value());
    EXPECT_EQ(submitted->targetuserid(), target);
    EXPECT_EQ(submitted->iswin(), win);
    const int rankAfter = player()->m_BaseInfo->pvprank();
    if (win) {
        // A smaller number is the better rank. From 20, a win may leave 20 or move to 15, but not
        // to 21.
        EXPECT_LE(rankAfter, rankBefore) << "a won challenge never loses rank";
    }

    // The result's button leads back to the lobby, which shows the rank the server now keeps.
    press(dialog->getButton());
    ASSERT_TRUE(playUntil([] { return running<QMPvpListMenu>() != nullptr; }));
    settle();
    EXPECT_GE(seen(pb::ReqGetPvpList), 2) << "the lobby asks for the list again";
    if (rankAfter > 0) {
        EXPECT_EQ(running<QMPvpListMenu>()->getRankText()->getString(), std::to_string(rankAfter));
    }
}

// The tower is fought in the same pvp scene as the arena, so the fight helper is shared; the
// battle kind in the game state tells the two apart.
TEST_F(MapsRoadTest, TheTowerBuildingLeadsToTheFirstFloorWhoseFightTheServerCounts) {
    clearStages(QMMainMenuScene::unlockStage(Menu::Tower));
    Menu* menu = toMainMenu();
    ASSERT_NE(menu, nullptr);
    press(menu->getBuildButton(Menu::Tower));
    ASSERT_TRUE(playUntil([] { return running<QMTowerMenu>() != nullptr; }));
    settle();
    QMTowerMenu* tower = running<QMTowerMenu>();
    EXPECT_EQ(tower->getShownFloor(), 1);
    EXPECT_EQ(tower->getPowerText()->getString(), std::to_string(QMTowerMenu::floorPower(1)));
    const auto* power = player()->getPower(POWER_TOWER);
    ASSERT_NE(power, nullptr);
    // The count is copied because the powers are fetched again before the comparison at the end.
    const int powerBefore = power->count();
    ASSERT_GT(powerBefore, 0);

    press(tower->findDescendantByName<engine::ui::Button>("btn_battle"));
    ASSERT_TRUE(playUntil([&] { return pvp() && pvp()->getHud()->getPrepareMenu()->isOpen(); }));
    EXPECT_TRUE(ui.dialogs.empty()) << "the server started the floor";
    EXPECT_EQ(seen(pb::ReqStartTower), 1);
    EXPECT_EQ(QMGameState::getInstance()->pvpKind, PvpKind::Tower);

    fightPvp();
    // The tower ends with the general game end dialog and not the arena's, which is why fightPvp
    // stops before any result dialog.
    QMGameEndDialog* dialog = nullptr;
    ASSERT_TRUE(playUntil(
        [&] {
            dialog = pvp()->getHud()->getGameEndDialog();
            return dialog && dialog->isOpen() && dialog->getMainButton()->isTouchEnabled();
        },
        60 * 20));
    const bool win = QMGameState::getInstance()->result == BattleResult::Win;
    EXPECT_EQ(dialog->isWin(), win);
    EXPECT_EQ(seen(pb::ReqSubmitTowerResult), 1);
    // A win on floor 1 leads to floor 2, while a loss keeps the player on 1. The stored record and
    // the tower screen are both held against this value.
    const int floor = win ? 2 : 1;
    refetch(pb::ReqGetUserEventRecord);
    refetch(pb::ReqGetUserPower);
    EXPECT_EQ(player()->getEventRecord(EVENT_TOWER_LAYER), floor) << "a won floor moves the tower on";
    // The one point is spent whatever the outcome, so no distinction between win and loss is made
    // here.
    EXPECT_EQ(player()->getPower(POWER_TOWER)->count(), powerBefore - 1) << "one tower power spent";

    // The result's button leads back to the tower on the floor the server keeps.
    press(dialog->getMainButton());
    ASSERT_TRUE(playUntil([] { return running<QMTowerMenu>() != nullptr; }));
    settle();
    EXPECT_EQ(running<QMTowerMenu>()->getShownFloor(), floor);
}

} // namespace
