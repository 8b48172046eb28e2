/*
 * Checks how a scroll view moves its inner container and how a list view lays out items in one.
 * The container's position is the single value that jumps, timed scrolls, drags and bounces all
 * change, and it is kept between the view's size minus the content's size and 0, except while a
 * bounce overshoots. Touches go in through the fixture's finger, and what the widgets hear comes
 * back in its log. Timed movement advances only when the test steps frames. The list tests add
 * plain nodes and compare positions worked out by hand.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <functional>

namespace uitest {
namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ListView;
using engine::ui::ScrollView;

// A vertical view of 300 x 200 at (100, 100) onto 300 x 800 of content, so the
// container's y runs from -600 (top shown) to 0 (bottom shown).
class Scrolling : public UiFixture {
protected:
    // The base has to be set up first, since the view is added to its scene at the end.
    void SetUp() override {
        UiFixture::SetUp();
        view = ScrollView::create();
        view->setContentSize(Size(300, 200));
        view->setPosition(100, 100);
        view->setInnerContainerSize(Size(300, 800));
        scene->addChild(view);
    }
    // The point is in the container's coordinates. With the top shown, (150, 700) is at x 100 +
    // 150 = 250 and y 100 - 600 + 700 = 200 on screen.
    Button* rowButton(const Vec2& inInner) {
        return put(Button::create("btn_normal.png", "", "", engine::ui::TextureResType::PLIST), inInner, "b", view);
    }
    float y() const { return view->getInnerContainerPosition().y; }

    ScrollView* view = nullptr;
};

TEST_F(Scrolling, TheContainerStartsAtTheTopAndStaysInItsBounds) {
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
    // The content is as wide as the view, so x has no room and goes to 0, while y 100 is held at
    // the upper limit 0.
    view->setInnerContainerPosition(Vec2(-50, 100));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    view->setInnerContainerPosition(Vec2(0, -900));
    EXPECT_EQ(y(), -600);
    // The asked size is raised to the view's 300 x 200, which leaves 0 as the one allowed
    // position.
    view->setInnerContainerSize(Size(100, 100));
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 200)) << "never smaller than the view";
    EXPECT_EQ(y(), 0);
}

TEST_F(Scrolling, JumpsGoToTheirPercentOfTheWay) {
    struct Case {
        const char* name;
        std::function<void(ScrollView*)> jump;
        float y;
    };
    // Percents count down from the top: 25 gives -600 + 0.25 * 600 = -450. Values outside 0 to 100
    // end at the nearest end.
    const Case cases[] = {
        {"bottom", [](ScrollView* v) { v->jumpToBottom(); }, 0},
        {"top", [](ScrollView* v) { v->jumpToTop(); }, -600},
        {"a quarter down", [](ScrollView* v) { v->jumpToPercentVertical(25); }, -450},
        {"past the end", [](ScrollView* v) { v->jumpToPercentVertical(150); }, 0},
        {"before the start", [](ScrollView* v) { v->jumpToPercentVertical(-5); }, -600},
    };
    for (const Case& c : cases) {
        // Starting each case from -300, which no case expects, makes a jump that does nothing
        // fail.
        view->jumpToPercentVertical(50);
        c.jump(view);
        EXPECT_EQ(y(), c.y) << c.name;
    }
    view->setDirection(ScrollView::Direction::BOTH);
    // A width of 900 in a view of 300 gives x the range -600 to 0, the same as y, so half way is
    // -300 on both axes.
    view->setInnerContainerSize(Size(900, 800));
    view->jumpToPercentBothDirection(Vec2(50, 50));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-300, -300));
    view->jumpToRight();
    EXPECT_EQ(view->getInnerContainerPosition().x, -600);
}

TEST_F(Scrolling, AnimatedScrollsArriveWhenTheirTimeIsUp) {
    int ended = 0;
    view->addEventListener([&](engine::Ref*, ScrollView::EventType type) {
        if (type == ScrollView::EventType::AUTOSCROLL_ENDED) ++ended;
    });
    view->scrollToBottom(0.5f, false);
    // Fifteen frames are half of the half second, as a step is a sixtieth of a second.
    step(15);
    EXPECT_NEAR(y(), -300, 0.5f) << "linear: half way at half time";
    step(15);
    EXPECT_EQ(y(), 0);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(view->isAutoScrolling());

    // The attenuated scroll is fast at first and slows down; a linear one would be at -300 by half
    // time.
    view->scrollToTop(0.5f, true);
    step(15);
    EXPECT_LT(y(), -500) << "attenuated: most of the way at half time";
    touch->began(0, {250, 200});
    step(15);
    EXPECT_GT(y(), -600) << "a touch stops the scroll where it is";
    // A scroll stopped by a touch does not report an end, so the count stays at the one from the
    // first scroll.
    EXPECT_EQ(ended, 1);
}

TEST_F(Scrolling, ADragMovesTheContainerAndIsNotATap) {
    // The button sits at (250, 200) on screen while the top is shown.
    rowButton({150, 700});
    touch->began(0, {250, 200});
    touch->moved(0, {250, 205});
    touch->ended(0, {250, 205});
    EXPECT_EQ(log, (Log{"b began", "b moved", "b ended", "b click"})) << "a small move is still a tap";
    EXPECT_EQ(y(), -600);

    log.clear();
    touch->began(0, {250, 200});
    // A move of 30 is enough to become a drag, where the 5 above was not. The button gets a cancel
    // in place of the end and click, and the container makes up the distance from the touch's
    // start: -600 + 60 = -540.
    touch->moved(0, {250, 230});
    touch->moved(0, {250, 260});
    touch->ended(0, {250, 260});
    EXPECT_EQ(log, (Log{"b began", "b moved", "b canceled"})) << "the drag took the touch from the button";
    EXPECT_EQ(y(), -540) << "the container followed the finger all the way";
    EXPECT_EQ(static_cast<Button*>(view->getInnerContainer()->getChildByName("b"))->getWorldPosition(), Vec2(250, 260));
}

TEST_F(Scrolling, DraggingPastTheEndStopsOrBouncesBack) {
    // The finger pulls the content 100 down from its top. Without bounce it stays at -600; with
    // bounce the overshoot is halved to 50, giving -650, and runs back after release within 18
    // frames.
    for (bool bounce : {false, true}) {
        view->jumpToTop();
        view->setBounceEnabled(bounce);
        touch->began(0, {250, 250});
        touch->moved(0, {250, 150});
        EXPECT_EQ(y(), bounce ? -650 : -600) << "bounce " << bounce;
        touch->ended(0, {250, 150});
        step(9);
        if (bounce) {
            EXPECT_GT(y(), -650);
            EXPECT_LT(y(), -600);
        }
        step(9);
        EXPECT_EQ(y(), -600) << "bounce " << bounce;
    }
}

TEST_F(Scrolling, ContentOutsideTheClippedViewTakesNoTouchesAndIsClipped) {
    // The button lies below the view's bottom edge, at (250, 50) on screen.
    rowButton({150, 550});
    touch->tap({250, 50});
    EXPECT_TRUE(log.empty());
    // The same tap reaches the button once clipping is off, so it was the clip and not the
    // button's place that held the touch back.
    view->setClippingEnabled(false);
    touch->tap({250, 50});
    EXPECT_EQ(log, (Log{"b began", "b ended", "b click"}));

    view->setClippingEnabled(true);
    step();
    const auto& frame = renderer.lastFrame();
    auto begin = std::find_if(frame.begin(), frame.end(), [](const auto& c) { return c.kind == "clip-begin"; });
    auto end = std::find_if(frame.begin(), frame.end(), [](const auto& c) { return c.kind == "clip-end"; });
    ASSERT_NE(begin, frame.end());
    ASSERT_NE(end, frame.end());
    // Corners 0 and 2 of the quad are the lower left and upper right of the view on screen.
    EXPECT_EQ(begin->quad[0], Vec2(100, 100));
    EXPECT_EQ(begin->quad[2], Vec2(400, 300));
    auto button = std::find_if(frame.begin(), frame.end(), [](const auto& c) { return c.kind == "scale9"; });
    // Commands stand in drawing order, so comparing iterators compares when things were drawn. A
    // button that was not drawn gives the frame's end, which also fails here.
    EXPECT_TRUE(begin < button && button < end) << "the content is drawn inside the clip";
}

class ListLayout : public UiFixture {
protected:
    // A plain node stands in for an item: the list needs just a size and an anchor to place it.
    engine::Node* item(float w, float h) {
        engine::Node* n = engine::Node::create();
        n->setContentSize(Size(w, h));
        return n;
    }
};

TEST_F(ListLayout, ItemsFollowEachOtherWithTheMarginAndGravity) {
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 300));
    scene->addChild(list);
    list->setItemsMargin(10);
    engine::Node* a = item(100, 40);
    engine::Node* b = item(50, 60);
    engine::Node* c = item(80, 20);
    c->setAnchorPoint(Vec2(0, 0));
    for (engine::Node* n : {a, b, c}) list->pushBackCustomItem(n);

    // The items and two margins need 40 + 60 + 20 + 20 = 140, so the container stays at the view's
    // 300. From its top, a fills 300 to 260, b 250 to 190 and c 180 to 160; a and b are placed by
    // their centres.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300)) << "short lists fill the view from the top";
    EXPECT_EQ(a->getPosition(), Vec2(100, 280));
    EXPECT_EQ(b->getPosition(), Vec2(100, 220));
    EXPECT_EQ(c->getPosition(), Vec2(60, 160)) << "placed by its own anchor";

    // Changing the gravity moves the items at once, without a call to doLayout.
    list->setGravity(ListView::Gravity::LEFT);
    EXPECT_EQ(a->getPosition().x, 50);
    EXPECT_EQ(c->getPosition().x, 0);

    engine::Node* first = item(200, 300);
    list->insertCustomItem(first, 0);
    EXPECT_EQ(list->getIndex(a), 1);
    EXPECT_EQ(list->getInnerContainerSize().height, 300 + 40 + 60 + 20 + 30);
    EXPECT_EQ(list->getInnerContainerPosition().y, 300 - list->getInnerContainerSize().height)
        << "the top stays in view";
    // 310 is the new first item and one margin, 20 half of a's height: 450 - 310 - 20 = 120.
    EXPECT_EQ(a->getPosition().y, list->getInnerContainerSize().height - 310 - 20);

    // The node leaves without the list being told; the layout that follows drops it from the
    // items.
    b->removeFromParent();
    list->doLayout();
    EXPECT_EQ(list->getItems(), (std::vector<engine::Node*>{first, a, c})) << "a node removed directly is no item";
    list->removeItem(0);
    EXPECT_EQ(list->getItem(0), a);

    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setGravity(ListView::Gravity::BOTTOM);
    // In a row, a spans x 0 to 100 and c starts one margin later at 110. Bottom gravity puts a's
    // centre at half its height and c's lower left corner at 0.
    EXPECT_EQ(a->getPosition(), Vec2(50, 20));
    EXPECT_EQ(c->getPosition(), Vec2(110, 0));
}

} // namespace
} // namespace uitest
