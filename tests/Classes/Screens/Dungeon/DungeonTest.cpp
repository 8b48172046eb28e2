// The daily-dungeon screen: dungeon gates by level, runs left, difficulty
// gates, the power check before the battle.

#include "support/ScreenTestKit.h"

#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Screens/Dungeon/QMFBScene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace screentest {
namespace {

class DungeonTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The battle side is replaced by a recorder: instead of starting a battle, the enter
        // callback stores the dungeon and difficulty it was given. The tests read that list to
        // tell whether a battle was asked for and which one.
        QMUIManager::registerPveScene({[] { return engine::Scene::create(); },
                                       {},
                                       [this](engine::Scene*, DungeonType type, DungeonDifficult difficult) {
                                           entered.emplace_back(type, difficult);
                                       }});
    }
    // The enter callback holds this fixture's address and the registration is static, so it has to
    // be dropped before the fixture is destroyed.
    void TearDown() override {
        QMUIManager::clearRegistrations();
        ScreenTest::TearDown();
    }
    static void setLevel(int level) { player()->m_BaseInfo->set_level(level); }
    // The times value counts runs already used, not runs left: 1 of 3 is shown as "2/3". The whole
    // record for the type is replaced, so nothing from an earlier case remains.
    static void setRuns(DailyLimitType type, int times, int max) {
        pb::PBDailyLimit limit;
        limit.set_type(type);
        limit.set_times(times);
        limit.set_max(max);
        player()->m_DailyLimits[type] = limit;
    }
    // Builds a fresh screen after the level and runs are set, and makes it the running scene. A
    // fatal assertion cannot be used in a function that returns a value, so failure is reported
    // here and a null is returned for the caller to assert on.
    QMFBScene* enter() {
        QMFBScene* screen = QMFBScene::create();
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        engine::Director::getInstance()->replaceScene(screen);
        frames(2);
        return screen;
    }
    std::vector<std::pair<DungeonType, DungeonDifficult>> entered;
};

TEST_F(DungeonTest, PanelsShowRunsLeftAndTheExperienceDungeonOpensAtLevelTen) {
    struct Case {
        int level, goldTimes, expTimes;
        const char* goldText;
        const char* goldLabel;
        bool goldFinished;
        bool expLocked;
        const char* expLabel;
        const char* expText;
    };
    // The two rows sit on either side of the level-10 gate. The second also uses up the gold runs,
    // 3 of 3, which turns the text into a bare "0", shows the finished mark and disables the
    // button, while the experience panel has 3 - 1 = 2 runs left.
    const std::vector<Case> cases = {
        {9, 1, 0, "2/3", "开始挑战", false, true, "未开启", ""},
        {10, 3, 1, "0", "已完成", true, false, "开始挑战", "2/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        setLevel(c.level);
        setRuns(DAILY_DUNGEON_1, c.goldTimes, 3);
        setRuns(DAILY_DUNGEON_2, c.expTimes, 3);
        QMFBScene* screen = enter();
        ASSERT_NE(screen, nullptr);
        const auto& gold = screen->getPanel(0);
        EXPECT_EQ(gold.text->getString(), c.goldText);
        EXPECT_EQ(gold.startTxt->getString(), c.goldLabel);
        EXPECT_EQ(gold.finish->isVisible(), c.goldFinished);
        EXPECT_EQ(gold.start->isEnabled(), !c.goldFinished);
        const auto& exp = screen->getPanel(1);
        EXPECT_EQ(exp.lock->isVisible(), c.expLocked);
        EXPECT_EQ(exp.unlock->isVisible(), !c.expLocked);
        EXPECT_EQ(exp.start->isEnabled(), !c.expLocked);
        EXPECT_EQ(exp.startTxt->getString(), c.expLabel);
        // A locked panel's run text is not checked, so the empty string in the level-9 row is only
        // a filler.
        if (!c.expLocked) {
            EXPECT_EQ(exp.text->getString(), c.expText);
        }
    }
}

TEST_F(DungeonTest, DifficultiesOpenByLevelPerDungeon) {
    struct Case {
        bool exp;
        int level;
        bool open2, open3;
        const char* text2;
        const char* text3;
    };
    // Each dungeon is tried just below or exactly at its gates, which shows that reaching the
    // level is enough. Gold opens its second and third difficulties at 10 and 20, experience at 20
    // and 30, so level 20 opens both for gold but only the second for experience.
    const std::vector<Case> cases = {
        {false, 9, false, false, "10级开启", "20级开启"},
        {false, 10, true, false, "", "20级开启"},
        {false, 20, true, true, "", ""},
        {true, 19, false, false, "20级开启", "30级开启"},
        {true, 20, true, false, "", "30级开启"},
        {true, 30, true, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exp ? "exp " : "gold ") + std::to_string(c.level));
        setLevel(c.level);
        // The two dungeons get different run counts so that the text on the difficulty page shows
        // which one was picked: gold has 3 - 0 = 3 left, experience 3 - 1 = 2.
        setRuns(DAILY_DUNGEON_1, 0, 3);
        setRuns(DAILY_DUNGEON_2, 1, 3);
        QMFBScene* screen = enter();
        ASSERT_NE(screen, nullptr);
        // This goes through a real tap on the panel's button, so the button has to be enabled and
        // reachable as well as wired to the page change.
        ASSERT_TRUE(tap(screen->getPanel(c.exp ? 1 : 0).start));
        EXPECT_EQ(screen->getPage(), 2);
        EXPECT_FALSE(screen->getSelectLayer()->isVisible());
        EXPECT_TRUE(screen->getDegreeLayer()->isVisible());
        EXPECT_EQ(screen->getLeftTxt()->getString(), c.exp ? "2次" : "3次");
        // The first difficulty has no gate at any level in the table, so it stays enabled and its
        // hint hidden. For the other two, the hint is visible exactly when the button is disabled.
        EXPECT_TRUE(screen->getDegree(0).button->isEnabled());
        EXPECT_FALSE(screen->getDegree(0).text->isVisible());
        EXPECT_EQ(screen->getDegree(1).button->isEnabled(), c.open2);
        EXPECT_EQ(screen->getDegree(2).button->isEnabled(), c.open3);
        EXPECT_EQ(screen->getDegree(1).text->isVisible(), !c.open2);
        EXPECT_EQ(screen->getDegree(2).text->isVisible(), !c.open3);
        if (!c.open2) {
            EXPECT_EQ(screen->getDegree(1).text->getString(), c.text2);
        }
        if (!c.open3) {
            EXPECT_EQ(screen->getDegree(2).text->getString(), c.text3);
        }
    }
}

TEST_F(DungeonTest, TheCostShownIsTheRowsAndPowerDecidesTheStart) {
    // Level 30 opens every difficulty, so power is the one thing left that can stop the start.
    setLevel(30);
    setRuns(DAILY_DUNGEON_1, 0, 3);
    QMFBScene* screen = enter();
    ASSERT_NE(screen, nullptr);
    screen->onClickSelectGoldFBBt(nullptr);
    // The gold rows cost 10, 20 and 30 in the sample table.
    EXPECT_EQ(screen->getPowerTxt()->getString(), "10/20/30");

    // The second gold row costs 20, so 19 is one short: a toast appears, no battle is recorded and
    // the player stays on the difficulty page.
    setPower(POWER_STORY, 19);
    screen->onClickSelectDegree2Bt(nullptr);
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(toasts(), std::vector<std::string>{"体力不足。"});
    EXPECT_EQ(screen->getPage(), 2);

    // Exactly 20 is enough, so the check refuses only when power is below the cost.
    setPower(POWER_STORY, 20);
    screen->onClickSelectDegree2Bt(nullptr);
    // The size is a fatal check because the next line reads the first element.
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], std::make_pair(DUNGEON_GOLD, DUNGEON_DIFFICULT_2));
}

TEST_F(DungeonTest, ReturnOnTheDifficultyPageGoesBackToTheDungeons) {
    setLevel(10);
    setRuns(DAILY_DUNGEON_1, 0, 3);
    QMFBScene* screen = enter();
    ASSERT_NE(screen, nullptr);
    screen->onClickSelectExpFBBt(nullptr);
    screen->onClickReturn(nullptr);
    EXPECT_EQ(screen->getPage(), 1);
    EXPECT_TRUE(screen->getSelectLayer()->isVisible());
    EXPECT_FALSE(screen->getDegreeLayer()->isVisible());
    // Going back from the second page only swaps the two layers. The same screen object keeps
    // running and no scene is changed.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), screen);
}

} // namespace
} // namespace screentest
