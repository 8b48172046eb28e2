#include "Classes/BattleScene/BattleUiFixture.h"

#include "Classes/BattleScene/Dialogs/QMBattleExit.h"
#include "Classes/BattleScene/Dialogs/QMGameEndDialog.h"
#include "Classes/BattleScene/Dialogs/QMGameLevelUpDialog.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace pb = VevovOveDede::HttpMessage;
using Target = QMBattleExit::Target;

// Each test starts on normal story chapter 110001, stage 3, with a closed dialog in the scene.
// Tests that need another battle change QMGameState themselves.
class QMGameEndDialogTest : public battletest::BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        QMDataManager::getInstance()->m_PlayerLevelConfig->load();
        QMDataManager::getInstance()->m_StageInfo->load();
        QMGameState* state = QMGameState::getInstance();
        state->mode = GameMode::Pve;
        state->pveKind = PveKind::Story;
        state->storyType = STORY_NORMAL;
        state->chapterId = 110001;
        state->stageId = 3;
        dialog = QMGameEndDialog::create();
        ASSERT_NE(dialog, nullptr);
        scene->addChild(dialog);
    }
    // The guide queries are static and would otherwise answer for the next test too.
    void TearDown() override {
        QMGuideState::setQuery(nullptr);
        QMGuideState::setGroupQuery(nullptr);
        BattleUiFixture::TearDown();
    }

    // The player after the battle: total experience and level.
    static void playerAfter(int exp, int level) {
        // Replaces the whole base info, so fields set by an earlier call are gone, while
        // currencies in m_Currencies stay.
        auto& info = PlayerNetData::getInstance()->m_BaseInfo;
        info = std::make_unique<pb::PBUserBaseInfo>();
        info->set_exp(exp);
        info->set_level(level);
    }
    // Makes the tutorial report this group as running; 0 means none. The group is captured by
    // value because the queries are called long after this function returns.
    static void guideRuns(int group) {
        QMGuideState::setQuery([group] { return group != 0; });
        QMGuideState::setGroupQuery([group] { return group; });
    }
    // Opens on a result and steps past "show" (40 frames) and the 2 s wait.
    void openAndWaitForCount(bool win) {
        dialog->setResult(win);
        dialog->open();
        // 40 frames of "show" plus one, then 2 s at 60 frames a second, which ends right where the
        // counting begins.
        director->stepFrames(41 + 120);
    }

    QMGameEndDialog* dialog = nullptr;
};

// Experience before the battle is the total after it minus the gain: 4000 - 3000 = 1000, below the
// 1800 of level 1, so that count starts at level 1 and passes through 2 to 3.
TEST_F(QMGameEndDialogTest, TheCountUpEndsForEveryGainAndLevelsUpOnTheWay) {
    struct Case {
        const char* name;
        int gain, totalAfter, levelAfter;
        std::set<int> levelsShown; // while counting
        bool levelUp;
    };
    // Level 1 needs 1800, level 2 1891.
    const Case cases[] = {
        {"no experience", 0, 100, 1, {1}, false},
        {"under 60 points", 30, 130, 1, {1}, false},
        {"two levels", 3000, 4000, 3, {1, 2, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Game state and dialog are shared by the cases, so awards left from the previous one
        // would add to this gain.
        QMGameState::getInstance()->awards.clear();
        // Without a gain there is no experience award at all, and the label must still read "+0".
        // The gold added next must not count as experience.
        if (c.gain > 0) QMGameState::getInstance()->addAwards(REWARD_EXP, 0, c.gain);
        QMGameState::getInstance()->addAwards(REWARD_CURRENCY, CURRENCY_GOLD, 50);
        playerAfter(c.totalAfter, c.levelAfter);
        dialog->setResult(true);
        EXPECT_EQ(dialog->getExpLabel()->getString(), "+" + std::to_string(c.gain));
        EXPECT_EQ(dialog->getLevelBefore(), 1);
        // The main button stays locked until the count has ended, and is checked again after the
        // loop.
        EXPECT_FALSE(dialog->getMainButton()->isTouchEnabled());
        dialog->open();
        director->stepFrames(45); // "show" has played
        ASSERT_TRUE(dialog->isCounting());

        std::set<int> shown;
        int frames = 0;
        // The limit of 400 frames turns a count that never ends into a failed check instead of a
        // hang. The level is noted before each step, so the set holds only levels seen while still
        // counting.
        for (; dialog->isCounting() && frames < 400; ++frames) {
            shown.insert(dialog->getLevelShow());
            director->stepFrames(1);
        }
        // 2 s of waiting, then the whole gain in about a second, or one tick for none.
        EXPECT_GE(frames, 110);
        // 45 frames have passed, 5 of them in the 120-frame wait, so about 115 remain. An empty
        // gain ends there, within 118; a real one gets up to 62 frames more, however large it is.
        EXPECT_LE(frames, c.gain == 0 ? 118 : 118 + 62);
        EXPECT_FALSE(dialog->isCounting());
        EXPECT_EQ(shown, c.levelsShown);
        EXPECT_EQ(dialog->getLevelShow(), c.levelAfter);
        EXPECT_TRUE(dialog->getMainButton()->isTouchEnabled());
        EXPECT_EQ(dialog->getLevelUpDialog()->isOpen(), c.levelUp);
        if (c.levelUp) {
            EXPECT_EQ(dialog->getLevelUpDialog()->getLevelLabel()->getString(), "3");
            // Both dialogs are closed and given two frames, so that the next case opens from a
            // closed state.
            dialog->getLevelUpDialog()->close();
        }
        dialog->close();
        director->stepFrames(2);
    }
}

// Skipping must leave the same end state as counting to the end, including the level-up dialog.
TEST_F(QMGameEndDialogTest, ATouchDuringTheCountJumpsToTheEnd) {
    QMGameState::getInstance()->addAwards(REWARD_EXP, 0, 3000);
    playerAfter(4000, 3);
    openAndWaitForCount(true);
    // Moves a little into the count, so the touch interrupts a running one and not the wait before
    // it.
    director->stepFrames(5);
    ASSERT_TRUE(dialog->isCounting());

    dialog->onTouchBegan(nullptr, nullptr);
    EXPECT_FALSE(dialog->isCounting());
    EXPECT_EQ(dialog->getLevelShow(), 3);
    // The experience shown is what is left inside the current level: 4000 - 1800 - 1891 = 309.
    EXPECT_FLOAT_EQ(dialog->getExpShow(), 4000.0f - 1800 - 1891);
    EXPECT_FALSE(dialog->getExpLabel()->isVisible());
    EXPECT_TRUE(dialog->getLevelUpDialog()->isOpen());
}

// One dialog shows a win and then two losses, so every result also has to undo what the previous
// one displayed.
TEST_F(QMGameEndDialogTest, AWinShowsStarsAndRewardsALossTipsAndRedPoints) {
    pb::PBStageRecord record;
    record.set_storytype(STORY_NORMAL);
    // Story type, chapter and stage match the battle set in SetUp; the stars shown come from this
    // record.
    record.set_chapterid(110001);
    record.set_stageid(3);
    record.set_stagestate(2);
    record.set_star1(true);
    record.set_star2(true);
    PlayerNetData::getInstance()->addStageRecord(record);
    QMGameState::getInstance()->addAwards(REWARD_CURRENCY, CURRENCY_GOLD, 50);
    QMGameState::getInstance()->addAwards(REWARD_EXP, 0, 40);
    playerAfter(40, 1);

    openAndWaitForCount(true);
    EXPECT_TRUE(dialog->getRewardNode()->isVisible());
    EXPECT_FALSE(dialog->getTipsNode()->isVisible());
    EXPECT_FALSE(dialog->getLosePicture()->isVisible());
    EXPECT_EQ(dialog->getButtonText()->getString(), "确定");
    // Two of three stars were earned, and the two are centred around x 0, 140 apart.
    ASSERT_EQ(dialog->getStarNode()->getChildren().size(), 2u);
    EXPECT_FLOAT_EQ(dialog->getStarNode()->getChildren()[0]->getPositionX(), -70.0f);
    EXPECT_FLOAT_EQ(dialog->getStarNode()->getChildren()[1]->getPositionX(), 70.0f);
    EXPECT_FLOAT_EQ(dialog->getStarNode()->getChildren()[1]->getScale(), 1.0f);
    ASSERT_EQ(dialog->getAwardIcons().size(), 2u);
    EXPECT_FLOAT_EQ(dialog->getAwardIcons()[1]->getPositionX(), 100.0f);
    dialog->close();
    director->stepFrames(2);

    // A loss: tips instead of stars, the hard-mode shortcut only on 3-5, and
    // red points from the heroes. A fresh level-1 hero with gold can level up.
    pb::PBHero hero;
    hero.set_heroid(10001);
    hero.set_level(1);
    hero.set_star(1);
    PlayerNetData::getInstance()->addHero(hero);
    auto& gold = PlayerNetData::getInstance()->m_Currencies[CURRENCY_GOLD];
    gold.set_type(CURRENCY_GOLD);
    gold.set_count(1000000);
    playerAfter(40, 5);
    // SetUp loads only the level and stage tables; the red points also need the hero, enhancement
    // and game tables.
    QMDataManager::getInstance()->m_HeroInfo->load();
    QMDataManager::getInstance()->m_HeroLevelEnhanceCfg->load();
    QMDataManager::getInstance()->m_GameConfig->load();
    for (int stage : {4, 5}) {
        SCOPED_TRACE(stage);
        QMGameState::getInstance()->chapterId = 110003;
        QMGameState::getInstance()->stageId = stage;
        openAndWaitForCount(false);
        // The awards of the win are still in the game state, so the reward node is hidden because
        // of the loss and not for lack of awards.
        EXPECT_FALSE(dialog->getRewardNode()->isVisible());
        EXPECT_TRUE(dialog->getTipsNode()->isVisible());
        EXPECT_TRUE(dialog->getLosePicture()->isVisible());
        EXPECT_EQ(dialog->getButtonText()->getString(), "返回");
        // The two stars of the win must be removed, not just hidden.
        EXPECT_TRUE(dialog->getStarNode()->getChildren().empty());
        EXPECT_EQ(dialog->getShortcut(4)->isVisible(), stage == 5);
        EXPECT_TRUE(dialog->getRedPoint(1)->isVisible());
        dialog->close();
        director->stepFrames(2);
    }
}

// Checks the choice of destination as a table, then takes one destination through the real button.
TEST_F(QMGameEndDialogTest, TheMainButtonLeadsByBattleKindNewStageAndTutorial) {
    struct Case {
        const char* name;
        GameMode mode;
        PveKind pve;
        PvpKind pvp;
        int stage;
        bool newStage;
        int guideGroup;
        QMBattleExit expected;
    };
    // The dungeon row has a new stage and still leads to the dungeons. Stage 8 ends chapter
    // 110001, so passing it anew moves on to 110002, while stage 3 stays. Guide 13 keeps the world
    // map and travels along as the fourth field, guide 9 changes the target to the main menu, and
    // guide 7 leaves no trace.
    const Case cases[] = {
        {"dungeon", GameMode::Pve, PveKind::Dungeon, PvpKind::Arena, 3, true, 0, {Target::Dungeons}},
        {"tower", GameMode::Pvp, PveKind::Story, PvpKind::Tower, 3, false, 0, {Target::Tower}},
        {"arena", GameMode::Pvp, PveKind::Story, PvpKind::Arena, 3, false, 0, {Target::Stay}},
        {"no new stage",
         GameMode::Pve,
         PveKind::Story,
         PvpKind::Arena,
         5,
         false,
         0,
         {Target::WorldMap, STORY_NORMAL, 110001}},
        {"new stage, next chapter",
         GameMode::Pve,
         PveKind::Story,
         PvpKind::Arena,
         8, // the first chapter's last stage
         true,
         0,
         {Target::WorldMap, STORY_NORMAL, 110002}},
        {"new stage in the chapter",
         GameMode::Pve,
         PveKind::Story,
         PvpKind::Arena,
         3,
         true,
         0,
         {Target::WorldMap, STORY_NORMAL, 110001}},
        {"guide 13",
         GameMode::Pve,
         PveKind::Story,
         PvpKind::Arena,
         5,
         true,
         13,
         {Target::WorldMap, STORY_NORMAL, 110001, 13}},
        {"guide 9", GameMode::Pve, PveKind::Story, PvpKind::Arena, 3, true, 9, {Target::MainMenu, STORY_NORMAL, 0, 9}},
        {"guide 7 is none of the battle groups",
         GameMode::Pve,
         PveKind::Story,
         PvpKind::Arena,
         3,
         true,
         7,
         {Target::WorldMap, STORY_NORMAL, 110001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMGameState* state = QMGameState::getInstance();
        state->mode = c.mode;
        state->pveKind = c.pve;
        state->pvpKind = c.pvp;
        state->stageId = c.stage;
        state->passNewStage = c.newStage;
        guideRuns(c.guideGroup);
        QMBattleExit exit = QMBattleExit::afterResult(*state);
        // Story type and chapter matter only for the world map. Elsewhere they are levelled to the
        // values in the table, so that only target and guide group are compared.
        if (c.expected.target != Target::WorldMap) exit.storyType = STORY_NORMAL;
        if (c.expected.target != Target::WorldMap) exit.chapterId = 0;
        EXPECT_EQ(exit, c.expected);
    }

    // Taken: the navigator moves first, then the guide is resumed.
    watch(EVENT_RESUME_GUIDE);
    // The game state is still that of the last row, a new story stage 3, so group 9 gives the same
    // main menu exit as its row above.
    guideRuns(9);
    dialog->onMainButton();
    director->stepFrames(1);
    EXPECT_EQ(visits, std::vector<std::string>{"MainMenuScene"});
    EXPECT_EQ(raised, std::vector<int>{EVENT_RESUME_GUIDE});
}

// Covers the shortcut buttons of the loss screen and the tutorial groups that setResult announces.
TEST_F(QMGameEndDialogTest, ShortcutsAndTutorialTriggers) {
    const std::pair<int, QMBattleExit> shortcuts[] = {
        {1, {Target::HeroList}},
        {2, {Target::Gacha}},
        {3, {Target::HeroList}},
        {4, {Target::WorldMap, STORY_HARD, 120001}},
    };
    for (const auto& [button, expected] : shortcuts) EXPECT_EQ(QMBattleExit::shortcut(button), expected) << button;

    // A newly passed stage of the first chapter starts its tutorial group.
    std::vector<int> shown;
    struct Watcher {
        std::vector<int>* shown;
        // The payload is a pointer to the group number; the number is copied out during the call.
        void on(int, void* data) { shown->push_back(*static_cast<int*>(data)); }
    } watcher{&shown};
    ObserverCenter::getInstance()->addObserver(&watcher, &Watcher::on, EVENT_SHOW_GUIDE);
    playerAfter(0, 1);
    QMGameState::getInstance()->passNewStage = true;
    // Six stages yield four groups, so two of them announce nothing.
    for (int stage : {1, 2, 3, 4, 5, 8}) {
        QMGameState::getInstance()->stageId = stage;
        dialog->setResult(true);
    }
    // The same stage without the new-stage flag must add nothing to the list.
    QMGameState::getInstance()->passNewStage = false;
    dialog->setResult(true);
    // The watcher is a local object, so the hub must let go of it before the test returns.
    ObserverCenter::getInstance()->removeObserver(&watcher, EVENT_SHOW_GUIDE);
    EXPECT_EQ(shown, (std::vector<int>{5, 9, 11, 13}));
}

// The snapshot needs a renderer, which the other tests go without.
TEST_F(QMGameEndDialogTest, TheBackgroundIsBlurredEveryThirdFrameForNinetyFrames) {
    engine::HeadlessRenderer renderer;
    director->setRenderer(&renderer);
    playerAfter(0, 1);
    dialog->setResult(true);
    dialog->open();
    ASSERT_NE(dialog->getSnapshot(), nullptr);
    EXPECT_FLOAT_EQ(dialog->getSnapshot()->getScale(), 4.0f);
    // Well past the 90 frames, which shows that the blurring stops by itself.
    director->stepFrames(200);
    EXPECT_EQ(dialog->getBlurTicks(), 90);
    EXPECT_EQ(dialog->getBlurPasses(), 1 + 30); // the first, then every third frame
    dialog->close();
    director->stepFrames(1);
    EXPECT_EQ(dialog->getSnapshot(), nullptr);
    // The renderer lives on this stack frame, so the director must drop it before the test ends.
    director->setRenderer(nullptr);
}

// setLevel fills the rows without the dialog being open; opening and closing are checked at the
// end.
TEST_F(QMGameEndDialogTest, LevelUpRowsShowOnlyWhatChangedPackedFromTheTop) {
    QMGameLevelUpDialog* levelUp = dialog->getLevelUpDialog();
    struct Case {
        int from, to;
        std::vector<float> rowY; // stamina cap, ship hp, team size; -1 hidden
        std::vector<std::string> des;
    };
    // 1 -> 2 changes all three; past level 81 only the ship's hit points grow.
    const Case cases[] = {
        {1, 2, {370, 320, 270}, {"61", "2150", "3"}},
        {85, 86, {-1, 370, -1}, {"", "14750", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        levelUp->setLevel(c.from, c.to);
        EXPECT_EQ(levelUp->getLevelLabel()->getString(), std::to_string(c.to));
        for (size_t i = 0; i < 3; ++i) {
            const auto& row = levelUp->getRows()[i];
            EXPECT_EQ(row.node->isVisible(), c.rowY[i] >= 0) << i;
            if (c.rowY[i] < 0) continue;
            EXPECT_FLOAT_EQ(row.node->getPositionY(), c.rowY[i]) << i;
            EXPECT_EQ(row.des->getString(), c.des[i]) << i;
        }
    }
    // Watching starts only now, so the single sound expected comes from the openings below.
    watch(EVENT_PLAY_SOUND);
    playerAfter(0, 1);
    dialog->setResult(true);
    dialog->open();
    levelUp->open();
    director->stepFrames(3);
    EXPECT_EQ(raised, std::vector<int>{EVENT_PLAY_SOUND});
    // Goes through a simulated touch, not a direct call of the handler, so the button must really
    // be reachable.
    touch->tapNode(levelUp->getSureButton());
    director->stepFrames(1);
    EXPECT_FALSE(levelUp->isOpen());
}

} // namespace
