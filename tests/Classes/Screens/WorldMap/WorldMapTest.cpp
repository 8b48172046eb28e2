// The story map: saved states, chapter maps built from their tile maps, the
// chapter chest, the stage info dialog and the sweep result.

#include "support/ScreenTestKit.h"

#include "Classes/BattleScene/Dialogs/QMGameLevelUpDialog.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Data/QMChapterInfo.h"
#include "Classes/Data/QMStageInfo.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Screens/Stage/QMStageInfoDialog.h"
#include "Classes/Screens/Stage/QMSweepResultDialog.h"
#include "Classes/Screens/WorldMap/QMChapterAwardDialog.h"
#include "Classes/Screens/WorldMap/QMChapterMapLayer.h"
#include "Classes/Screens/WorldMap/QMChapterMapStageNode.h"
#include "Classes/Screens/WorldMap/QMWorldMapScene.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

#include <algorithm>

namespace screentest {
namespace {

class WorldMapTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/common.plist");
        // The first function supplies an empty scene for the battle and the second records what
        // would have been started, so a start can be checked without running a battle.
        QMUIManager::registerPveScene({[] { return engine::Scene::create(); },
                                       [this](engine::Scene*, StoryType type, int chapter, int stage) {
                                           entered.push_back({type, chapter, stage});
                                       },
                                       {}});
    }
    void TearDown() override {
        // The registered function captures this fixture, so it must be gone before the fixture is.
        QMUIManager::clearRegistrations();
        ScreenTest::TearDown();
    }
    // Stars fill from the first: 2 sets star1 and star2 but not star3. The daily count is the
    // number of runs already used, not those left.
    static void record(StoryType type, int chapter, int stage, int state, int stars = 0, int dailyCount = 0) {
        pb::PBStageRecord r;
        r.set_storytype(type);
        r.set_chapterid(chapter);
        r.set_stageid(stage);
        r.set_stagestate(state);
        r.set_star1(stars > 0);
        r.set_star2(stars > 1);
        r.set_star3(stars > 2);
        r.set_dailycount(dailyCount);
        player()->addStageRecord(r);
    }
    // Chapter 1 passed, chapter 2 standing at stage `at`.
    static void progress(int at) {
        // With 3, chapter 1 has eight passed stages with three stars, and chapter 2 has stages 1
        // and 2 passed with two stars and stage 3 open. Later stages get no record, which the map
        // treats as locked.
        for (int s = 1; s <= 8; ++s) record(STORY_NORMAL, 110001, s, STAGE_PASSED, 3);
        for (int s = 1; s < at; ++s) record(STORY_NORMAL, 110002, s, STAGE_PASSED, 2);
        record(STORY_NORMAL, 110002, at, STAGE_OPEN);
    }
    QMWorldMapScene* enter() {
        QMWorldMapScene* map = QMWorldMapScene::create();
        // EXPECT with a separate return is needed because ASSERT cannot leave a function that
        // returns a value. Callers have to check for null themselves.
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        engine::Director::getInstance()->replaceScene(map);
        frames(2);
        return map;
    }
    // The world map with the chapter map open on a normal chapter.
    QMChapterMapLayer* openChapter(int chapterId) {
        // The layer belongs to the map scene and gets its chapter before it opens. The returned
        // pointer is usable only while that scene lives.
        QMWorldMapScene* map = enter();
        if (!map) return nullptr;
        map->getChapterMap()->setInfo(STORY_NORMAL, chapterId);
        map->getChapterMap()->open();
        frames(2);
        return map->getChapterMap();
    }
    // Counts requests of one kind since the test began, so tests compare totals or differences
    // rather than looking only at the last request.
    int sent(int id) const {
        const auto ids = backend.postedIds();
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
    static bool shows(engine::Sprite* sprite, const char* frame) {
        // Compares the sprite's frame with the cached one by pointer, so the frame has to come
        // from the shared cache.
        return sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
    static int mapsNamed(engine::Node* holder) {
        int n = 0;
        // Only the current map carries this name; a map fading out after a switch and the fire
        // animation are children of the same holder but are not counted.
        for (engine::Node* child : holder->getChildren()) n += child->getName() == QMChapterMapLayer::kMapName;
        return n;
    }
    static std::string fixture(const char* name) {
        return std::string(QM_TESTS_DIR "/Classes/Screens/WorldMap/fixtures/") + name;
    }
    struct Entered {
        StoryType type;
        int chapter, stage;
    };
    std::vector<Entered> entered;
};

TEST_F(WorldMapTest, ASavedStateOpensTheRightChapterAndStageOrLeavesTheMapAlone) {
    struct Case {
        const char* what;
        std::vector<int> state;
        bool opens;
        int chapter, stage;
    };
    // The state lists story type, chapter and stage, and the player stands at stage 3 of chapter
    // 110002. A stage beyond that is dropped to 0 while its chapter still opens, a chapter beyond
    // it falls back to 110002, and -1 asks for the current chapter. Chapter 0, an empty state or a
    // story type without progress opens nothing.
    const std::vector<Case> cases = {
        {"a stage beyond the player's", {1, 110002, 4}, true, 110002, 0},
        {"a stage the player reached", {1, 110002, 3}, true, 110002, 3},
        {"an earlier chapter with its stage", {1, 110001, 5}, true, 110001, 5},
        {"a chapter without stage", {1, 110002, 0}, true, 110002, 0},
        {"a later chapter without stage", {1, 110009, 0}, true, 110002, 0},
        {"the current chapter", {1, -1}, true, 110002, 0},
        {"chapter 0", {1, 0}, false, 0, 0},
        {"an empty state", {}, false, 0, 0},
        {"a story type without records", {2, -1}, false, 0, 0},
        {"an unknown story type", {7, 110002, 0}, false, 0, 0},
    };
    progress(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene per case keeps a chapter opened by the previous row from passing as the
        // result of this one.
        QMWorldMapScene* map = enter();
        ASSERT_NE(map, nullptr);
        map->setSceneState(c.state);
        frames(2);
        EXPECT_EQ(map->getChapterMap()->isOpen(), c.opens);
        const SceneState saved = map->getSceneState();
        EXPECT_EQ(saved.name, "WorldMapScene");
        // Three values are saved even when nothing is open; chapter and stage are then 0.
        ASSERT_EQ(saved.state.size(), 3u);
        EXPECT_EQ(saved.state[1], c.chapter);
        EXPECT_EQ(saved.state[2], c.stage);
    }
}

TEST_F(WorldMapTest, LockedChaptersAreCoveredAndTheUnlockedOneOpensOnTap) {
    // One open stage in chapter 1 and no record in chapter 2 make the first chapter reachable and
    // the second locked.
    record(STORY_NORMAL, 110001, 1, STAGE_OPEN);
    QMWorldMapScene* map = enter();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getCovers().size(), 2u);
    // The table is walked in its own order: find each chapter's area by its tag.
    const size_t first = map->getAreaButtons()[0]->getTag() == 110001 ? 0 : 1;
    // With exactly two areas the other index is 1 minus the first. Covers and area buttons share
    // their index, so one lookup serves both lists.
    const size_t second = 1 - first;
    EXPECT_EQ(map->getAreaButtons()[second]->getTag(), 110002);
    EXPECT_FALSE(map->getCovers()[first]->isVisible());
    EXPECT_TRUE(map->getCovers()[second]->isVisible());

    ASSERT_TRUE(tap(map->getAreaButtons()[0 + first]));
    frames(2);
    EXPECT_EQ(map->getChapterMap()->getChapterId(), 110001);
    // Chapter 1 has no predecessor and chapter 2 is still locked, so neither arrow has a target.
    EXPECT_FALSE(map->getChapterMap()->getButton("btn_pre")->isVisible());
    EXPECT_FALSE(map->getChapterMap()->getButton("btn_next")->isVisible());
}

TEST_F(WorldMapTest, TheChapterMapPlacesFlagsFromItsTileMapWithTheirStates) {
    progress(3);
    // Gives four states on one map: stages 1 and 2 passed, 3 open, 4 newly opened, and 5 locked
    // for want of a record. The flag at index i belongs to stage i + 1.
    record(STORY_NORMAL, 110002, 4, STAGE_NEWLY_OPENED);
    QMChapterMapLayer* layer = openChapter(110002);
    ASSERT_NE(layer, nullptr);

    const auto& flags = layer->getStageNodes();
    ASSERT_EQ(flags.size(), 5u);
    // tile/chapter/chapter_2.tmx: stage 1 at (180, 300), stage 3 at (640, 400).
    EXPECT_EQ(flags[0]->getStageId(), 1);
    EXPECT_EQ(flags[0]->getPosition(), engine::Vec2(180, 300));
    // The order falls as y rises, so a flag lower on the screen is drawn over one above it: y 300
    // gives 420, and the flag at y 400 must come out smaller.
    EXPECT_EQ(flags[0]->getLocalZOrder(), 420);
    EXPECT_EQ(flags[2]->getPosition(), engine::Vec2(640, 400));
    EXPECT_GT(flags[0]->getLocalZOrder(), flags[2]->getLocalZOrder());
    EXPECT_TRUE(flags[0]->getStart()->isVisible());
    EXPECT_FALSE(flags[1]->getStart()->isVisible());

    // passed with two stars, open, newly opened, locked.
    EXPECT_TRUE(flags[0]->getStarPanel()->isVisible());
    // Star indices start at 0, so star 1 is the second and star 2 the third; two earned stars
    // light the first two.
    EXPECT_TRUE(flags[0]->getStar(1)->isVisible());
    EXPECT_FALSE(flags[0]->getStar(2)->isVisible());
    EXPECT_EQ(flags[0]->getMarker(), nullptr);
    EXPECT_NE(flags[2]->getMarker(), nullptr);
    EXPECT_FALSE(flags[2]->getStarPanel()->isVisible());
    EXPECT_EQ(flags[3]->getFlagAnimation(), "qizhi_a1");
    EXPECT_NE(flags[3]->getMarker(), nullptr);
    EXPECT_EQ(flags[4]->getState(), STAGE_LOCKED);
    EXPECT_FALSE(flags[4]->getButton()->isEnabled());
    EXPECT_EQ(flags[4]->getFlagAnimation(), "qizhi_a2");

    // Opening sends one sign request and a refresh sends another. The refresh also rebuilds the
    // map, and the old one must no longer count as the current map.
    EXPECT_EQ(sent(pb::ReqSignStage), 1);
    layer->refreshMap();
    EXPECT_EQ(sent(pb::ReqSignStage), 2);
    EXPECT_EQ(mapsNamed(layer->getMapHolder()), 1);
    EXPECT_TRUE(shows(layer->getTitle(), "wm_txt_chapter2_title.png"));
    EXPECT_TRUE(layer->getButton("btn_pre")->isVisible());
}

TEST_F(WorldMapTest, HardModeNeedsAnOpenedHardChapterAndSwitchingKeepsOneMap) {
    progress(2);
    QMChapterMapLayer* layer = openChapter(110001);
    ASSERT_NE(layer, nullptr);
    // The button of the mode being shown is disabled; the other stays enabled even when its
    // chapter is closed, so that a tap can explain why.
    EXPECT_FALSE(layer->getButton("btn_normal")->isEnabled());
    EXPECT_TRUE(layer->getButton("btn_hard")->isEnabled());
    EXPECT_EQ(layer->getHardTxt()->getColor(), engine::Color3B(100, 210, 180));

    layer->onBtnHardClick(nullptr);
    // A refused switch leaves the chapter as it was and only shows the message.
    EXPECT_EQ(toasts(), std::vector<std::string>{"本章困难模式未开启。"});
    EXPECT_EQ(layer->getChapterId(), 110001);

    record(STORY_HARD, 120001, 1, STAGE_OPEN);
    // Three switches with no frame between them put several maps into the holder at once, since
    // the outgoing ones need time to fade.
    layer->onBtnHardClick(nullptr);
    layer->onBtnNormalClick(nullptr);
    layer->onBtnHardClick(nullptr);
    EXPECT_EQ(layer->getChapterId(), 120001);
    EXPECT_EQ(layer->getStoryType(), STORY_HARD);
    EXPECT_EQ(mapsNamed(layer->getMapHolder()), 1);
    EXPECT_FALSE(layer->getButton("btn_hard")->isEnabled());
    frames(60); // the old maps fade out and remove themselves
    size_t maps = 0;
    // Counts children regardless of name, leaving out the fire animation, which shares the holder.
    // This catches old maps that lost the name but were not removed.
    for (engine::Node* child : layer->getMapHolder()->getChildren())
        maps += child != static_cast<engine::Node*>(layer->getFireAni());
    EXPECT_EQ(maps, 1u);
    EXPECT_EQ(layer->getStageNodes().size(), 8u); // chapter_1's tile map, shared by the hard chapter
}

TEST_F(WorldMapTest, TheChestAsksTheServerUnlessTakenAndClaimsOnce) {
    progress(2);
    QMChapterMapLayer* layer = openChapter(110001);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(sent(pb::ReqCheckChapterBox), 1);
    // Until the server has answered, the chest cannot be claimed.
    EXPECT_FALSE(layer->getButton("btn_chapter_award")->isEnabled());

    pb::OnReqCheckChapterBoxData check;
    check.set_storytype(STORY_NORMAL);
    check.set_chapterid(110001);
    check.set_condition1(true);
    check.set_condition2(false);
    // The unlock flag opens the chest button although the second condition is not met; the two
    // conditions only decide what the dialog marks as done.
    check.set_unlock(true);
    backend.replyLast(replyOf({response(pb::OnReqCheckChapterBox, 0, &check)}));
    frames(2);
    EXPECT_TRUE(layer->getButton("btn_chapter_award")->isEnabled());
    // The still chest and its animation take turns: a chest ready to be claimed shows only the
    // animation.
    EXPECT_FALSE(layer->getChest()->isVisible());
    EXPECT_TRUE(layer->getChestAni()->isVisible());

    layer->onBtnChapterAward(nullptr);
    frames(30);
    QMChapterAwardDialog* chest = layer->getAwardDialog();
    ASSERT_TRUE(chest->isOpen());
    // The index starts at 0 but the shown number at 1. A met condition gets a check mark and green
    // text, and the unmet second one has no check mark.
    EXPECT_EQ(chest->getCondition(0)->getString(), "1.通关本章所有关卡");
    EXPECT_TRUE(chest->getCheck(0)->isVisible());
    EXPECT_EQ(chest->getCondition(0)->getTextColor(), engine::Color4B(0, 255, 0, 255));
    EXPECT_FALSE(chest->getCheck(1)->isVisible());
    EXPECT_EQ(chest->getIcons().size(), 2u);

    chest->onBtnClick(nullptr);
    pb::OnReqGetChapterBoxData got;
    got.set_storytype(STORY_NORMAL);
    got.set_chapterid(110001);
    got.set_isgot(true);
    // Taken just before the reply, so that only the change caused by the claim is counted.
    const int before = infoChanges;
    backend.replyLast(replyOf({response(pb::OnReqGetChapterBox, 0, &got)}));
    frames(30);
    EXPECT_EQ(infoChanges, before + 1);
    EXPECT_FALSE(chest->isOpen());
    // The map redraws its chest as opened and asks nothing more.
    const int checks = sent(pb::ReqCheckChapterBox);
    layer->refreshAwardBtn();
    EXPECT_EQ(sent(pb::ReqCheckChapterBox), checks);
    EXPECT_TRUE(shows(layer->getChest(), "cm_normal_chest_open.png"));
}

TEST_F(WorldMapTest, AHardChestShowsOneConditionAndRowsOfFourRewards) {
    QMChapterAwardDialog* chest = openOnScene(QMChapterAwardDialog::create());
    ASSERT_NE(chest, nullptr);
    // The second value is true on purpose: a hard chapter has one condition, so text and check
    // mark of the second must stay empty even when the caller reports it as met.
    bool met[2] = {false, true};
    chest->setInfo(STORY_HARD, 120001, met);
    EXPECT_EQ(chest->getCondition(0)->getTextColor(), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(chest->getCondition(1)->getString(), "");
    EXPECT_FALSE(chest->getCheck(1)->isVisible());
    // The dialog reads the taken mark when it is filled, so setInfo has to run again before the
    // claim button changes.
    player()->setChapterBoxRecord(STORY_HARD, 120001, true);
    chest->setInfo(STORY_HARD, 120001, met);
    EXPECT_FALSE(chest->getClaim()->isEnabled());

    // Replaces the chapter table with a fixture of five rewards. Here the table name comes first
    // and the file second, the reverse of the stage table's reader used further down.
    ASSERT_TRUE(QMDataManager::getInstance()->m_ChapterInfo->ReadInfoFromCSVFile("data/SD_ChapterA.json",
                                                                                 fixture("chest_five_rewards.json")));
    chest->setInfo(STORY_HARD, 120001, met);
    std::vector<engine::Vec2> places;
    for (engine::Node* icon : chest->getIcons()) places.push_back(icon->getPosition());
    // Reward i sits at x = 100 * (i % 4) and y = 100 * (i / 4), so the fifth, with index 4, lands
    // at (0, 100).
    EXPECT_EQ(places, (std::vector<engine::Vec2>{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {0, 100}}))
        << "four to a row, the fifth above the first";
    EXPECT_EQ(chest->getIcons().size(), chest->findDescendantByName("Node_Awards")->getChildren().size())
        << "a second fill replaces the icons of the first";
}

TEST_F(WorldMapTest, StageInfoLaysOutRunsAndDropsByState) {
    record(STORY_NORMAL, 110001, 1, STAGE_PASSED, 2);
    record(STORY_NORMAL, 110001, 2, STAGE_OPEN);
    // One run is already used today, so the hard stage has to show 2 left of 3.
    record(STORY_HARD, 120001, 1, STAGE_OPEN, 0, 1);
    QMStageInfoDialog* dialog = openOnScene(QMStageInfoDialog::create());
    ASSERT_NE(dialog, nullptr);

    dialog->setInfo(STORY_NORMAL, 110001, 1);
    EXPECT_EQ(dialog->getText("lbl_stage_index")->getString(), "1-1");
    EXPECT_FALSE(dialog->getTimeLimit()->isVisible());
    // These heights hold without the run limit. When the limit is shown, both panels move down by
    // the same 55: 285 becomes 230 and 230 becomes 175.
    EXPECT_EQ(dialog->getPowerPanel()->getPositionY(), 285);
    EXPECT_EQ(dialog->getAwardPanel()->getPositionY(), 230);
    EXPECT_TRUE(dialog->getSweepPanel()->isVisible());
    EXPECT_TRUE(dialog->getStar(1)->isVisible());
    EXPECT_FALSE(dialog->getStar(2)->isVisible());
    // rfind with position 0 matches only at the start, so this checks the heading and leaves the
    // tip after it open.
    EXPECT_EQ(dialog->getText("txt_tips")->getString().rfind("温馨小贴士:", 0), 0u);

    dialog->setInfo(STORY_NORMAL, 110001, 2);
    // The stage is open but not passed, and only a passed stage can be swept.
    EXPECT_FALSE(dialog->getSweepPanel()->isVisible());

    dialog->setInfo(STORY_HARD, 120001, 1);
    EXPECT_TRUE(dialog->getTimeLimit()->isVisible());
    EXPECT_EQ(dialog->getText("lbl_times")->getString(), "2");
    EXPECT_EQ(dialog->getText("lbl_maxTimes")->getString(), "3");
    EXPECT_EQ(dialog->getPowerPanel()->getPositionY(), 230);
    EXPECT_EQ(dialog->getAwardPanel()->getPositionY(), 175);
    EXPECT_EQ(dialog->getStageIdx(), 1);
}

TEST_F(WorldMapTest, StageDropsShowTheChanceOfTheRunAheadAndNeverExperience) {
    ASSERT_TRUE(QMDataManager::getInstance()->m_StageInfo->ReadStageInfoFromJson(fixture("stage_drops.json"),
                                                                                 "data/SD_StageB.json"));
    QMStageInfoDialog* dialog = openOnScene(QMStageInfoDialog::create());
    ASSERT_NE(dialog, nullptr);
    // Sword and armour tell the two sets of chances apart: the sword is shown before the stage is
    // passed, the armour afterwards, and the gold in both cases.
    const Reward sword{REWARD_EQUIP, 61011, 1}, armour{REWARD_EQUIP, 61021, 1}, gold{REWARD_CURRENCY, 1, 1};
    struct Case {
        const char* what;
        int state; // 0: no record
        std::vector<Reward> shown;
    };
    for (const Case& c : std::vector<Case>{{"never played", 0, {sword, gold}},
                                           {"open", STAGE_OPEN, {sword, gold}},
                                           {"passed", STAGE_PASSED, {armour, gold}}}) {
        SCOPED_TRACE(c.what);
        // Removes the previous row's record, so that "never played" really has none and the other
        // rows start from one record.
        player()->clearStageRecord();
        if (c.state) record(STORY_NORMAL, 110001, 1, c.state);
        ASSERT_TRUE(dialog->setInfo(STORY_NORMAL, 110001, 1));
        std::vector<Reward> shown;
        std::vector<float> xs;
        for (engine::Node* child : dialog->getAwards()->getChildren()) {
            auto* icon = dynamic_cast<QMAwardIconNode*>(child);
            ASSERT_NE(icon, nullptr);
            shown.push_back(icon->getReward());
            xs.push_back(icon->getPositionX());
        }
        EXPECT_EQ(shown, c.shown);
        // Icons stand at 50 + 100 * i, with i counting shown icons only; a reward left out, such
        // as experience, leaves no gap.
        EXPECT_EQ(xs, (std::vector<float>{50, 150})) << "side by side, counting only the icons shown";
    }
}

TEST_F(WorldMapTest, AStageWithoutARowOpensNoDialogAndSaysWhy) {
    progress(2);
    // The record makes the player's data accept stage 99, so it is the missing table row that
    // stops the dialog.
    record(STORY_NORMAL, 110001, 99, STAGE_OPEN); // a record the tables know no stage for
    QMChapterMapLayer* layer = openChapter(110001);
    ASSERT_NE(layer, nullptr);
    QMStageInfoDialog* dialog = layer->getStageInfoDialog();
    // Fills and closes the shared dialog with a real stage first. Without that, the later checks
    // for empty fields could pass on a dialog that had never been filled.
    layer->setInfo(STORY_NORMAL, 110001, 5);
    frames(30);
    ASSERT_TRUE(dialog->isOpen());
    ASSERT_EQ(dialog->getText("lbl_stage_name")->getString(), "1-5");
    ASSERT_FALSE(dialog->getAwards()->getChildren().empty());
    dialog->onBtnReturnClick(nullptr);
    frames(30);
    ASSERT_FALSE(dialog->isOpen());

    // Starts after the valid stage, so the expected line comes from the failed attempt.
    engine::LogCapture log;
    layer->setInfo(STORY_NORMAL, 110001, 99);
    frames(30);
    EXPECT_FALSE(dialog->isOpen());
    // Index 0 means no stage, so the 5 of the earlier stage is not left behind.
    EXPECT_EQ(dialog->getStageIdx(), 0);
    EXPECT_TRUE(log.contains("no stage row for 1/110001/99")) << testing::PrintToString(log.lines());
    // Should anything open it after all, nothing of stage 1-5 is left in it.
    EXPECT_FALSE(dialog->setInfo(STORY_NORMAL, 110001, 99));
    EXPECT_EQ(dialog->getText("lbl_stage_name")->getString(), "");
    EXPECT_EQ(dialog->getText("lbl_stage_index")->getString(), "");
    EXPECT_TRUE(dialog->getAwards()->getChildren().empty());
    EXPECT_FALSE(dialog->getSweepPanel()->isVisible());
    EXPECT_FALSE(dialog->getStar(0)->isVisible());
}

TEST_F(WorldMapTest, StartChecksPowerThenTheDailyRuns) {
    record(STORY_HARD, 120001, 1, STAGE_OPEN, 0, 2);
    QMStageInfoDialog* dialog = openOnScene(QMStageInfoDialog::create());
    ASSERT_NE(dialog, nullptr);
    dialog->setInfo(STORY_HARD, 120001, 1);
    // The cost is read from the label, so the two power values lie just below and exactly at
    // whatever the table demands.
    const int cost = std::stoi(dialog->getText("lbl_power_cost")->getString());

    setPower(POWER_STORY, cost - 1);
    dialog->onBtnStartClick(nullptr);
    EXPECT_TRUE(entered.empty());

    // Power equal to the cost is enough. Two runs were used, so this start is still within the
    // limit of three.
    setPower(POWER_STORY, cost);
    dialog->onBtnStartClick(nullptr);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].chapter, 120001);

    // Changes the record in place without filling the dialog again, so the click has to read the
    // current count and not the one from setInfo.
    player()->getStageRecord(STORY_HARD, 120001, 1)->set_dailycount(3);
    dialog->onBtnStartClick(nullptr);
    EXPECT_EQ(entered.size(), 1u);
    EXPECT_EQ(toasts(), std::vector<std::string>{"关卡剩余次数不足。"});
}

TEST_F(WorldMapTest, ASweepShowsItsRewardsAndTheLevelUpOnlyWhenTheLevelChanged) {
    struct Case {
        const char* what;
        int expGained;
        bool levelUp;
    };
    // The experience at which level 1 becomes level 2; both cases are placed around this
    // threshold.
    const int levelTwo = QMUpgradeFunc::calPlayerLevelUpNeedExp(1);
    const std::vector<Case> cases = {{"crosses a level", 10, true}, {"stays inside the level", 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player()->m_BaseInfo->set_level(2);
        // The player's data already holds the state after the sweep, so the dialog finds the old
        // level by subtracting the gain. Gaining 10 to reach the threshold + 5 means starting at
        // the threshold - 5, in level 1: a level up. Gaining 5 to reach the threshold + 10 means
        // starting at the threshold + 5, already in level 2.
        player()->m_BaseInfo->set_exp(levelTwo + (c.levelUp ? 5 : 10));
        record(STORY_NORMAL, 110001, 1, STAGE_PASSED, 3);
        QMStageInfoDialog* dialog = openOnScene(QMStageInfoDialog::create());
        ASSERT_NE(dialog, nullptr);
        dialog->setInfo(STORY_NORMAL, 110001, 1);
        dialog->onBtnSweepClick(nullptr);
        const auto body = lastBody<pb::ReqSweepStoryData>();
        ASSERT_TRUE(body.has_value());
        EXPECT_EQ(body->times(), 1);

        pb::OnReqSweepStoryData reply;
        reply.set_dailycount(1);
        // The remaining count is a total, not a change: the label and the player both end at 4,
        // although the rewards also list one ticket.
        reply.set_leftticket(4);
        auto add = [&reply](int main, int sub, int count) {
            auto* r = reply.add_rewards();
            r->set_maintype(main);
            r->set_subtype(sub);
            r->set_count(count);
        };
        add(REWARD_EXP, 0, c.expGained);
        add(REWARD_CURRENCY, CURRENCY_GOLD, 300);
        add(REWARD_CURRENCY, 3, 7); // honour coins: no icon
        add(REWARD_CURRENCY, CURRENCY_DIAMOND, 5);
        add(REWARD_SWEEP_TICKET, 0, 1);
        backend.replyLast(replyOf({response(pb::OnReqSweepStory, 0, &reply)}));
        frames(2);
        QMSweepResultDialog* result = dialog->getSweepResultDialog();
        EXPECT_TRUE(result->isOpen());
        EXPECT_EQ(result->getExp()->getString(), std::to_string(c.expGained));
        EXPECT_EQ(result->getCoin()->getString(), "300");
        // Five rewards give two icons: experience and gold have their own labels, honour coins
        // have none, and the diamonds and the ticket remain.
        ASSERT_EQ(result->getAwards()->getChildren().size(), 2u);
        EXPECT_EQ(result->getAwards()->getChildren()[1]->getPosition(), engine::Vec2(115, 0));
        // The return button waits for the opening animation, and the level-up dialog is checked
        // only after it as well.
        EXPECT_FALSE(result->getReturn()->isEnabled());
        EXPECT_EQ(dialog->getText("lbl_ticket")->getString(), "4");
        EXPECT_EQ(player()->getSpecial(SPECIAL_SWEEP_TICKET), 4);
        frames(40); // past the "open" animation
        EXPECT_TRUE(result->getReturn()->isEnabled());
        EXPECT_EQ(result->getLevelUpDialog()->isOpen(), c.levelUp);
        result->onBtnReturnClick(nullptr);
        frames(30);
        EXPECT_FALSE(result->isOpen());
        // Takes the dialog and its result out of the scene, so the next case starts without them.
        dialog->removeFromParent();
    }
}

} // namespace
} // namespace screentest
