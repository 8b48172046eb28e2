/*
 * Checks a button made for rows of scrolling lists, which clicks on release unless the row itself
 * moved too far during the touch. Injected touches go through the real dispatcher while the tests
 * move the row, or let a scroll view move it, between the began and ended events; the click
 * callback then counts what got through. The last test is separate and builds the VIP badge and
 * the background layer, with and without their files.
 */
#include "WidgetFixture.h"

#include "Classes/Foundation/Widgets/CSScrollButton.h"
#include "Classes/Foundation/Widgets/QMBackgroudLayer.h"
#include "Classes/Foundation/Widgets/QMVipTagNode.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextBase.h"

#include <vector>

namespace {

class CSScrollButtonTest : public widgettest::WidgetFixture {
protected:
    // A 200 x 80 row whose bottom-left corner is at (100, 100) inside `holder`.
    CSScrollButton* row(engine::Node* holder) {
        CSScrollButton* button = CSScrollButton::create();
        button->setContentSize(engine::Size(200, 80));
        // With the anchor at zero the position is the bottom-left corner, so the row covers x 100
        // to 300 and y 100 to 180, and the touches at (150, 130) land inside it.
        button->setAnchorPoint(engine::Vec2(0, 0));
        button->setPosition(engine::Vec2(100, 100));
        button->setClickCallback([this](engine::Ref* sender) {
            ++clicks;
            sender_ = sender;
        });
        holder->addChild(button);
        return button;
    }

    int clicks = 0;
    engine::Ref* sender_ = nullptr;
};

// The offsets are those of the row's parent; the finger itself stays almost still in each case.
struct MoveCase {
    float dx;
    float dy;
    bool clicks;
};

TEST_F(CSScrollButtonTest, ClicksOnlyWhenTheRowMovedAtMostTenPoints) {
    // The limit holds for each axis by itself and ignores fractions: (10.9, 10.9) still clicks
    // although it is about 15.4 points in a straight line, while 11 on one axis does not. The sign
    // makes no difference.
    const std::vector<MoveCase> cases = {
        {0, 0, true},   {10, 0, true},   {0, -10, true}, {10.9f, 10.9f, true},
        {11, 0, false}, {-11, 0, false}, {0, 11, false}, {0, -30, false},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "moved by (" << c.dx << ", " << c.dy << ")");
        clicks = 0;
        engine::Node* list = engine::Node::create();
        scene->addChild(list);
        CSScrollButton* button = row(list);

        touch->began(0, {150, 130});
        list->setPosition(engine::Vec2(c.dx, c.dy)); // what a scrolling list does to its rows
        // The finger moves by one point just so that the button receives a touch event after its
        // parent was shifted.
        touch->moved(0, {150, 131});
        touch->ended(0, {150, 131});
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        if (c.clicks) {
            EXPECT_EQ(sender_, button);
        }
        // Each case puts its row at the same spot, so the old one is taken out before it can catch
        // the next case's touch.
        list->removeFromParent();
    }
}

TEST_F(CSScrollButtonTest, AFingerSlidingOverAStillRowClicksAndEveryTouchStartsAfresh) {
    CSScrollButton* button = row(scene);
    // The finger travels 180 points across and 60 up, far beyond the limit, but the row stays put,
    // so it is a click.
    touch->drag({110, 110}, {290, 170});
    EXPECT_EQ(clicks, 1);

    // A scrolled touch loses its click, the next one has it again.
    touch->began(0, {150, 130});
    button->setPosition(engine::Vec2(100, 150));
    touch->moved(0, {150, 180});
    button->setPosition(engine::Vec2(100, 100));
    touch->moved(0, {150, 130});
    // The row went 50 points up and came back, so it ends where it began. The click is still lost:
    // once the limit is passed, it stays lost until the next touch begins.
    EXPECT_FALSE(button->isClickable());
    touch->ended(0, {150, 130});
    EXPECT_EQ(clicks, 1);
    touch->tap({150, 130});
    EXPECT_EQ(clicks, 2);

    // A cancelled touch never clicks.
    touch->began(0, {150, 130});
    touch->cancelled(0, {150, 130});
    EXPECT_EQ(clicks, 2);
}

TEST_F(CSScrollButtonTest, RowsOfAScrollViewScrollWhenDraggedAndClickWhenTapped) {
    auto* view = engine::ui::ScrollView::create();
    view->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    view->setContentSize(engine::Size(400, 300));
    view->setInnerContainerSize(engine::Size(400, 900));
    view->setPosition(engine::Vec2(0, 0));
    scene->addChild(view);
    CSScrollButton* button = row(view);
    button->setPosition(engine::Vec2(100, 700)); // the view starts at the content's top
    const engine::Vec2 before = button->getWorldPosition();
    // The content is 900 high and the view 300, and the view starts at the top, so its lower edge
    // shows content height 600. A row at 700 therefore appears at 700 - 600 = 100.
    ASSERT_EQ(before, engine::Vec2(100, 100));

    touch->drag({150, 130}, {150, 230}, 10);
    EXPECT_NE(button->getWorldPosition(), before);
    EXPECT_EQ(clicks, 0);

    // Thirty frames let the list come to rest, so the tap meets a row that is no longer moving.
    // The tap point is taken from the row's new place, since the drag has shifted it.
    stepSeconds(0.5f);
    touch->tap(button->getWorldPosition() + engine::Vec2(50, 40));
    EXPECT_EQ(clicks, 1);
}

TEST_F(CSScrollButtonTest, TheVipBadgeAndTheBackgroundBuildFromTheirFiles) {
    QMVipTagNode* vip = QMVipTagNode::create();
    ASSERT_NE(vip, nullptr);
    // Covers one, two and three digits; level 0 is written out as well and not left blank.
    for (int level : {12, 0, 105}) {
        vip->setLevel(level);
        EXPECT_EQ(vip->getLevelText()->getString(), std::to_string(level));
    }

    // Without its skeleton and particle files the layer still comes, without them.
    engine::FileUtils::getInstance()->setSearchPaths({QM_TESTS_DIR "/Classes/Foundation/Widgets"});
    QMBackgroudLayer* bare = QMBackgroudLayer::create();
    ASSERT_NE(bare, nullptr);
    scene->addChild(bare);
    // The checks run after the layer has been in the running scene for two frames, so they also
    // show that updating it without its files does no harm.
    director->stepFrames(2);
    EXPECT_EQ(bare->getSkeleton(), nullptr);
    EXPECT_EQ(bare->getParticles(), nullptr);

    // The sample assets have both: the loop plays and the stars keep coming.
    engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR});
    QMBackgroudLayer* background = QMBackgroudLayer::create();
    ASSERT_NE(background, nullptr);
    scene->addChild(background);
    director->stepFrames(2);
    EXPECT_NE(background->getSkeleton(), nullptr);
    ASSERT_NE(background->getParticles(), nullptr);
    EXPECT_TRUE(background->getParticles()->isActive());
}

} // namespace
