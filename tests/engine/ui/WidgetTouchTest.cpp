/*
 * Sends made-up touches through the event dispatcher and checks which widgets react and in what
 * order. Buttons write their touch phases and clicks to the fixture's log, and a claiming listener
 * on a layer writes there too, so one list shows both who got a touch and who was passed over. The
 * table tests clear the log and remove their nodes for each case, since leftovers would answer
 * later touches. The menu test counts activations as well, because menu items don't write to the
 * log.
 */
#include "UiFixture.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"

#include <functional>

namespace uitest {
namespace {

using engine::Vec2;
using engine::ui::Button;
using engine::ui::TextureResType;

class WidgetTouch : public UiFixture {
protected:
    // Makes the button through put(), which adds it to the scene or the given parent and hooks up
    // its log lines; the position is the button's centre.
    Button* button(const Vec2& at, const std::string& name, engine::Node* parent = nullptr) {
        return put(Button::create("btn_normal.png", "btn_down.png", "btn_off.png", TextureResType::PLIST), at, name,
                   parent);
    }
    // A listener on the node that claims every touch and logs "<name> began".
    void claimAll(engine::Node* node, const std::string& name) {
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + " began");
            return true;
        };
        // Tying the listener to the node ranks it by the node's place in the scene, so widgets
        // above the layer are asked before it.
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    }
};

TEST_F(WidgetTouch, AButtonClicksOnlyWhenTheTouchEndsOverIt) {
    // The button covers x 170..230, y 185..215.
    struct Case {
        const char* name;
        std::function<void(engine::TouchInjector&)> gesture;
        Log expected;
    };
    const Case cases[] = {
        {"tap",
         [](auto& t) {
             t.tap({200, 200});
         },
         {"b began", "b ended", "b click"}},
        {"slide off and lift",
         [](auto& t) {
             t.began(0, {200, 200});
             t.moved(0, {300, 200});
             // x 300 is past the right edge at 230, so the lift is reported as canceled and no
             // click follows.
             t.ended(0, {300, 200});
         },
         {"b began", "b moved", "b canceled"}},
        {"slide off and back",
         [](auto& t) {
             t.began(0, {200, 200});
             t.moved(0, {300, 200});
             // (225, 210) is back inside both ranges. Leaving the button on the way does not lose
             // the touch, and only the place of the lift decides the click.
             t.moved(0, {225, 210});
             t.ended(0, {225, 210});
         },
         {"b began", "b moved", "b moved", "b ended", "b click"}},
        {"cancelled",
         [](auto& t) {
             t.began(0, {200, 200});
             t.cancelled(0, {200, 200});
         },
         {"b began", "b canceled"}},
        {"down beside it, up on it",
         [](auto& t) {
             // x 235 is 5 past the edge, so the button never claims this touch and hears nothing
             // of it, even when it ends on the button.
             t.began(0, {235, 200});
             t.ended(0, {200, 200});
         },
         {}},
    };
    for (const Case& c : cases) {
        log.clear();
        Button* b = button({200, 200}, "b");
        c.gesture(*touch);
        EXPECT_EQ(log, c.expected) << c.name;
        // The pressed look must be gone after each gesture, including canceled ones and those that
        // never began on the button.
        EXPECT_FALSE(b->isHighlighted()) << c.name;
        b->removeFromParent();
    }
}

// A usable button swallows the touch, so the layer stays silent. In the other cases only "layer
// began" appears, as the layer's listener logs no later phase. The last case hides the parent, not
// the button, so visibility has to be checked up the tree.
TEST_F(WidgetTouch, DisabledOrHiddenWidgetsLetTheTouchGoToTheLayerBelow) {
    struct Case {
        const char* name;
        std::function<void(Button*, engine::Node*)> setup;
        Log expected;
    };
    const Case cases[] = {
        {"usable", [](Button*, engine::Node*) {}, {"b began", "b ended", "b click"}},
        {"disabled", [](Button* b, engine::Node*) { b->setEnabled(false); }, {"layer began"}},
        {"touch off", [](Button* b, engine::Node*) { b->setTouchEnabled(false); }, {"layer began"}},
        {"parent hidden", [](Button*, engine::Node* holder) { holder->setVisible(false); }, {"layer began"}},
    };
    for (const Case& c : cases) {
        log.clear();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        claimAll(layer, "layer");
        engine::Node* holder = engine::Node::create();
        layer->addChild(holder);
        Button* b = button({200, 200}, "b", holder);
        c.setup(b, holder);
        touch->tap({200, 200});
        EXPECT_EQ(log, c.expected) << c.name;
        // Takes the holder, the button and the layer's listener out together before the next case.
        layer->removeFromParent();
    }
}

// The buttons overlap: "under" covers x 170..230, y 185..215 and "top" covers x 180..240, y
// 190..220, so (200, 200) lies in both. When "top" lets touches through, each phase reaches "top"
// and then "under", which still swallows, so the layer hears nothing. The layer gets only the
// touch that misses both.
TEST_F(WidgetTouch, TopmostWidgetsAreAskedFirstEvenInsideAClaimingLayer) {
    struct Case {
        const char* name;
        bool topSwallows;
        Vec2 at;
        Log expected;
    };
    const Case cases[] = {
        {"top swallows", true, {200, 200}, {"top began", "top ended", "top click"}},
        {"top lets through",
         false,
         {200, 200},
         {"top began", "under began", "top ended", "top click", "under ended", "under click"}},
        {"beside both", true, {600, 400}, {"layer began"}},
    };
    for (const Case& c : cases) {
        log.clear();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        claimAll(layer, "layer");
        button({200, 200}, "under", layer);
        // Added after "under" to the same parent, which puts it on top.
        Button* top = button({210, 205}, "top", layer);
        top->setSwallowTouches(c.topSwallows);
        touch->tap(c.at);
        EXPECT_EQ(log, c.expected) << c.name;
        layer->removeFromParent();
    }
}

TEST_F(WidgetTouch, HitTestUsesTheContentRectangleInWorldSpace) {
    // A 60 x 30 button centred on its parent's origin.
    struct Case {
        const char* name;
        float scale, rotation;
        Vec2 offset;
        bool hit;
    };
    // Half the button is 30 x 15. At scale 2 it reaches 60 sideways, so 50 hits, while unscaled it
    // stops at 30. Turned by 90 degrees it reaches 30 up and 15 sideways, so 25 hits vertically
    // and misses horizontally.
    const Case cases[] = {
        {"scaled parent widens it", 2, 0, {50, 0}, true},
        {"unscaled misses", 1, 0, {50, 0}, false},
        {"turned stands upright", 1, 90, {0, 25}, true},
        {"turned is narrow", 1, 90, {25, 0}, false},
    };
    for (const Case& c : cases) {
        log.clear();
        engine::Node* parent = engine::Node::create();
        parent->setPosition(400, 300);
        parent->setScale(c.scale);
        parent->setRotation(c.rotation);
        scene->addChild(parent);
        button({0, 0}, "b", parent);
        touch->tap(Vec2(400, 300) + c.offset);
        // Any log line counts as a hit, since only the button writes here.
        EXPECT_EQ(!log.empty(), c.hit) << c.name;
        parent->removeFromParent();
    }
}

TEST_F(WidgetTouch, MenuItemsActivateWhenTheFingerLiftsOnThem) {
    int activated = 0;
    auto* item = engine::ui::MenuItemLabel::create("Test", [&](engine::Ref*) { ++activated; });
    item->setPosition(640, 360);
    // Adds 10 rather than 1, so a wrong activation of this item can be told from one of the other.
    auto* plain = engine::ui::MenuItem::create([&](engine::Ref*) { activated += 10; });
    plain->setContentSize(engine::Size(132, 40));
    plain->setPosition(100, 100);
    plain->setEnabled(false);
    scene->addChild(engine::ui::Menu::create({item, plain}));
    engine::Layer* below = engine::Layer::create();
    // The z order of -1 puts this layer under the menu although it is added later, so it sees only
    // what the menu leaves.
    scene->addChild(below, -1);
    claimAll(below, "below");

    touch->tap({640, 360});
    EXPECT_EQ(activated, 1);

    touch->began(0, {640, 360});
    touch->moved(0, {900, 360});
    touch->ended(0, {900, 360});
    EXPECT_EQ(activated, 1) << "lifted off the item";

    touch->tap({100, 100});
    touch->tap({900, 600});
    EXPECT_EQ(activated, 1) << "a disabled item and empty space activate nothing";
    // One line comes from the disabled item and one from empty space. The earlier touches that
    // began on the enabled item left none, so the menu kept those to itself, even the one that
    // slid off.
    EXPECT_EQ(log, (Log{"below began", "below began"})) << "touches on no item go on below";
}

} // namespace
} // namespace uitest
