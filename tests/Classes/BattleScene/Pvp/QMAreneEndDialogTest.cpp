/*
 * Feeds the arena's end dialog with results and steps frames to check the rank label, the button
 * and the title animation. setResult fills the labels with the old rank, open starts the opening
 * animation, and once that is over an improved rank counts to the new one while the button stays
 * locked. Without a gain the new rank appears directly. The tests that loop reuse one dialog, so
 * they close it and let a few frames pass before the next result.
 */
#include "Classes/BattleScene/BattleUiFixture.h"

#include "Classes/BattleScene/Dialogs/QMAreneEndDialog.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

namespace pb = VevovOveDede::HttpMessage;

class QMAreneEndDialogTest : public battletest::BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        // A new empty record for each test, since ownRank writes into it and no login has filled
        // it.
        PlayerNetData::getInstance()->m_BaseInfo = std::make_unique<pb::PBUserBaseInfo>();
        dialog = QMAreneEndDialog::create();
        ASSERT_NE(dialog, nullptr);
        scene->addChild(dialog);
    }
    void ownRank(int rank) { PlayerNetData::getInstance()->m_BaseInfo->set_pvprank(rank); }
    std::string rankText() const { return dialog->getRankLabel()->getString(); }

    QMAreneEndDialog* dialog = nullptr;
};

// From 120 to 80 is a gain of 40 places, because a lower number is the better rank. The label
// keeps 120 until the dialog has finished opening.
TEST_F(QMAreneEndDialogTest, AWinThatImprovesTheRankCountsItDownInOneSecond) {
    ownRank(80);
    dialog->setResult(true, 120, 80, {{REWARD_CURRENCY, 1, 500}, {REWARD_EXP, 0, 20}});
    EXPECT_EQ(rankText(), "120");
    EXPECT_TRUE(dialog->getArrow()->isVisible());
    EXPECT_EQ(dialog->getGainLabel()->getString(), "40");
    dialog->open();
    director->stepFrames(41); // "show"
    EXPECT_TRUE(dialog->isCounting());
    EXPECT_FALSE(dialog->getButton()->isTouchEnabled());
    EXPECT_EQ(dialog->getAwardIcons().size(), 2u);
    std::set<std::string> shown;
    int frames = 0;
    // The limit of 120 frames, twice the expected time, ends the loop if the count does not stop.
    while (dialog->isCounting() && frames < 120) {
        director->stepFrames(1);
        shown.insert(rankText());
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 3);
    // A count from 120 to 80 can show at most 41 different numbers. More than 20 of them rules out
    // a label that jumps.
    EXPECT_GT(shown.size(), 20u); // the label moved through the ranks between
    EXPECT_EQ(rankText(), "80");
    EXPECT_TRUE(dialog->getButton()->isTouchEnabled());
}

// A rank of -1 means none and is shown as dashes. Going from none to 500 is not a gain either, as
// there is no number to count from, so arrow and gain stay hidden.
TEST_F(QMAreneEndDialogTest, NoGainShowsTheOldRankAndEndsAtOnce) {
    struct Case {
        const char* name;
        bool win;
        int oldRank, newRank, ownRank;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"a loss keeps the rank", false, 120, 130, 130, "120", "130"},
        {"no previous rank, still none", true, -1, -1, -1, "----", "----"},
        {"no previous rank, now ranked", true, -1, 500, 500, "----", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ownRank(c.ownRank);
        dialog->setResult(c.win, c.oldRank, c.newRank, {{REWARD_CURRENCY, 1, 10}});
        EXPECT_EQ(rankText(), c.before);
        EXPECT_FALSE(dialog->getArrow()->isVisible());
        EXPECT_FALSE(dialog->getGainLabel()->isVisible());
        dialog->open();
        EXPECT_EQ(dialog->getButtonText()->getString(), c.win ? "确定" : "返回");
        director->stepFrames(41);
        EXPECT_FALSE(dialog->isCounting());
        EXPECT_TRUE(dialog->getButton()->isTouchEnabled());
        EXPECT_EQ(rankText(), c.after);
        dialog->close();
        director->stepFrames(5);
    }
}

TEST_F(QMAreneEndDialogTest, ATouchDuringTheCountJumpsToTheNewRankAndTheButtonLeadsToTheLobby) {
    QMUIManager::registerScreen(QMUIManager::Screen::Pvp,
                                [this] { return battletest::StandInScene::create("Pvp", &visits); });
    ownRank(10);
    dialog->setResult(true, 300, 10, {});
    dialog->open();
    // 41 frames open the dialog and 10 more go into the count of about 60, so the touch lands in
    // the middle of it.
    director->stepFrames(41 + 10);
    ASSERT_TRUE(dialog->isCounting());
    dialog->onTouchBegan(nullptr, nullptr);
    EXPECT_FALSE(dialog->isCounting());
    EXPECT_EQ(rankText(), "10");
    dialog->onButton();
    director->stepFrames(5);
    ASSERT_FALSE(visits.empty());
    EXPECT_EQ(visits.back(), "Pvp");
}

TEST_F(QMAreneEndDialogTest, TheTitlePlaysTheResultOnceThenLoopsIt) {
    struct Case {
        bool win;
        const char* first;
        const char* then;
    };
    for (const Case& c : {Case{true, "shangli1", "shangli2"}, Case{false, "shibai1", "shibai2"}}) {
        SCOPED_TRACE(c.first);
        // Equal ranks keep the count out of this test.
        dialog->setResult(c.win, 50, 50, {});
        dialog->open();
        engine::SkeletonAnimation* title = dialog->getResultAni();
        ASSERT_NE(title, nullptr);
        ASSERT_NE(title->getCurrent(), nullptr);
        EXPECT_EQ(title->getCurrent()->getAnimationName(), c.first);
        EXPECT_FALSE(title->getCurrent()->getLoop());
        // Long enough for the first animation to end and the looping one to take over.
        stepSeconds(1.1f);
        EXPECT_EQ(title->getCurrent()->getAnimationName(), c.then);
        EXPECT_TRUE(title->getCurrent()->getLoop());
        dialog->close();
        director->stepFrames(5);
    }
}

} // namespace
