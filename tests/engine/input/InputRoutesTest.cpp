// Screen points through the show-all policy, the injector's node taps, the
// back key and custom events.

#include "engine/app/GLView.h"
#include "engine/base/Log.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Node.h"

#include "InputFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using enginetest::Calls;

class InputRoutesTest : public enginetest::InputFixture {
protected:
    // A 16:10 screen showing the 1280 x 720 design: scale 1.5, bars of 60
    // pixels above and below.
    void useTallScreen() {
        // Show-all takes the smaller of 1920 / 1280 = 1.5 and 1200 / 720 = 1.67, so the design
        // fills the width and 720 * 1.5 = 1080 of the 1200 rows.
        GLView* view = GLView::createWithFrameSize("Quillmere", Size(1920, 1200));
        view->setDesignResolutionSize(1280, 720, ResolutionPolicy::ShowAll);
        director->setOpenGLView(view);
    }
    // Taps at a screen point and returns the location a listener sees, or (-1, -1) if no began
    // arrives. The listener is removed before returning because its callback refers to the local
    // variable.
    Vec2 beganAt(const Vec2& screenPoint) {
        Vec2 seen(-1, -1);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&](Touch* t, Event*) {
            seen = t->getLocation();
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(l, 1);
        touch->tapScreen(screenPoint);
        dispatcher->removeEventListener(l);
        return seen;
    }
};

struct ScreenCase {
    Vec2 screen;
    Vec2 design;
};

TEST_F(InputRoutesTest, ScreenPointsAreConvertedThroughShowAll) {
    useTallScreen();
    // Screen y grows downwards and design y upwards: x = sx / 1.5 and y = (1140 - sy) / 1.5. So
    // (30, 90) gives 20 and 1050 / 1.5 = 700, while (300, 0) gives 200 and 760, past the 720 edge
    // and not clamped.
    const ScreenCase cases[] = {
        {{960, 600}, {640, 360}}, // centre
        {{0, 1140}, {0, 0}}, // bottom-left of the design area
        {{1920, 60}, {1280, 720}}, // top-right
        {{30, 90}, {20, 700}},     {{300, 0}, {200, 760}}, // in the top bar: outside the design area
    };
    for (const ScreenCase& c : cases) {
        Vec2 got = beganAt(c.screen);
        EXPECT_TRUE(got.fuzzyEquals(c.design, 1e-3f))
            << c.screen.x << "," << c.screen.y << " -> " << got.x << "," << got.y;
    }
}

TEST_F(InputRoutesTest, TapNodeTouchesTheCentreOfANodeInATransformedParent) {
    useTallScreen();
    Node* parent = child(scene, "panel");
    parent->setPosition(300, 200);
    parent->setScale(2.0f);
    parent->setRotation(90);
    Node* button = child(parent, "btn_ok");
    button->setPosition(10, 20);
    Vec2 seen;
    auto* l = nodeLogger(button, true);
    // This replaces the logging began, which is why the log ends up with the ended entry alone.
    l->onTouchBegan = [&](Touch* t, Event* e) {
        seen = t->getLocation();
        EXPECT_EQ(e->getCurrentTarget(), button);
        return true;
    };
    EXPECT_TRUE(touch->tapNamed("btn_ok"));
    // The button inherits the panel's scale, rotation and position, so the two points agree only
    // if the tap went through the whole chain of transforms.
    Vec2 centre = button->convertToWorldSpace(Vec2(50, 50));
    EXPECT_TRUE(seen.fuzzyEquals(centre, 1e-2f));
    EXPECT_EQ(calls, (Calls{"btn_ok ended"}));
}

TEST_F(InputRoutesTest, TapNamedRefusesWhatAFingerCannotReach) {
    // The capture has to exist before the failing lookup, or its message would not be seen.
    LogCapture capture;
    Node* hidden = child(scene, "hidden");
    hidden->setVisible(false);
    EXPECT_FALSE(touch->tapNamed("hidden"));
    EXPECT_FALSE(touch->tapNamed("missing"));
    EXPECT_TRUE(capture.contains("missing"));

    // The notification node is no child of the scene, so finding "toast" shows that the search by
    // name covers that tree as well.
    Node* notice = Node::create();
    child(notice, "toast");
    director->setNotificationNode(notice);
    director->stepFrames(1);
    EXPECT_TRUE(touch->tapNamed("toast"));
}

TEST_F(InputRoutesTest, NotificationNodeIsAboveTheScene) {
    Node* notice = Node::create();
    director->setNotificationNode(notice);
    director->stepFrames(1);
    // Even z 100 must not lift a scene node above the notification tree. Both listeners refuse the
    // touch, so the tap reaches both and shows their order.
    nodeLogger(child(scene, "scene node", 100), false);
    nodeLogger(child(notice, "notice node"), false);
    touch->tap({1, 1});
    EXPECT_EQ(calls, (Calls{"notice node began", "scene node began"}));
}

TEST_F(InputRoutesTest, BackKeyReachesTheFixedListenerOverEveryLaterScene) {
    auto* back = EventListenerKeyboard::create();
    back->onKeyReleased = [&](KeyCode key, Event*) {
        if (key == KeyCode::Back) calls.push_back("more games");
    };
    dispatcher->addEventListenerWithFixedPriority(back, -1);
    auto* sceneKeys = EventListenerKeyboard::create();
    sceneKeys->onKeyPressed = [&](KeyCode key, Event*) { calls.push_back("pressed " + std::to_string(int(key))); };
    sceneKeys->onKeyReleased = [&](KeyCode, Event*) { calls.push_back("scene released"); };
    dispatcher->addEventListenerWithSceneGraphPriority(sceneKeys, scene);

    dispatcher->dispatchKeyboard(KeyCode::Back, true);
    dispatcher->dispatchKeyboard(KeyCode::Back, false);
    dispatcher->dispatchKeyboard(KeyCode::A, false);
    // The press is heard by sceneKeys alone, as only it sets onKeyPressed. The Back release
    // reaches the fixed listener at -1 first and then the scene. The release of A fails the key
    // test in the fixed listener and adds just the last entry. The 6 is KeyCode::Back as an int.
    EXPECT_EQ(calls, (Calls{"pressed 6", "more games", "scene released", "scene released"}));

    calls.clear();
    // The scene's listener falls silent with its scene, while the fixed one is tied to no node and
    // goes on hearing the key.
    director->replaceScene(Scene::create());
    director->stepFrames(1);
    dispatcher->dispatchKeyboard(KeyCode::Back, false);
    EXPECT_EQ(calls, (Calls{"more games"}));
}

TEST_F(InputRoutesTest, CustomEventsGoByNameWithTheirPayload) {
    int sum = 0;
    bool wrongTypeWasNull = false;
    dispatcher->addCustomEventListener("renderer recreated", [&](EventCustom* e) {
        // A dispatch without a payload gives null here, so three events add up to 5 + 7 = 12.
        if (const int* n = e->getPayload<int>()) sum += *n;
        wrongTypeWasNull = e->getPayload<std::string>() == nullptr;
    });
    dispatcher->addCustomEventListener("other", [&](EventCustom*) { sum += 1000; });
    dispatcher->dispatchCustomEvent("renderer recreated", 5);
    dispatcher->dispatchCustomEvent("renderer recreated", 7);
    dispatcher->dispatchCustomEvent("renderer recreated");
    dispatcher->dispatchCustomEvent("nobody listens", 1);
    EXPECT_EQ(sum, 12);
    EXPECT_TRUE(wrongTypeWasNull);

    dispatcher->removeCustomEventListeners("renderer recreated");
    dispatcher->dispatchCustomEvent("renderer recreated", 5);
    EXPECT_EQ(sum, 12);
    // Removal goes by name, so the "other" listener is the one left.
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
}

TEST_F(InputRoutesTest, CustomListenerRemovingItselfAndAddingAnotherDuringDispatch) {
    // Declared before the call so that the callback can capture the variable, which holds the
    // listener by the time an event arrives.
    EventListenerCustom* once = nullptr;
    once = dispatcher->addCustomEventListener("tick", [&](EventCustom*) {
        calls.push_back("once");
        // The callback goes on using its captures after this, so the dispatcher must keep the
        // removed listener alive until the callback returns.
        dispatcher->removeEventListener(once);
        dispatcher->addCustomEventListener("tick", [&](EventCustom*) { calls.push_back("added"); });
        dispatcher->dispatchCustomEvent("tick"); // nested: the new one waits for the outer dispatch
    });
    dispatcher->dispatchCustomEvent("tick");
    EXPECT_EQ(calls, (Calls{"once"}));
    dispatcher->dispatchCustomEvent("tick");
    EXPECT_EQ(calls, (Calls{"once", "added"}));
}

} // namespace
