/*
 * Checks that layout files turn into node trees and playable timelines, and that faulty ones come
 * back null. The dialog helper builds the tree and the timeline separately, then joins them by
 * running the timeline on the tree's root. From there a test plays an animation by name and steps
 * the director by whole frames, so scales, frame events and end callbacks can be checked at known
 * frame numbers. Faulty input is judged by the null result and, for most cases, the captured log.
 */
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

class Layouts : public enginetest::SceneFixture {
protected:
    Layouts() : SceneFixture({QM_TESTS_DIR "/engine/layout/fixtures"}) {}

    // Builds the dialog and its timeline, running on the scene.
    engine::ActionTimeline* dialog(engine::Node*& root) {
        root = engine::LayoutReader::createNode("ui/Dialog.csb");
        // EXPECT rather than ASSERT, since googletest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_NE(root, nullptr);
        engine::ActionTimeline* t = engine::LayoutReader::createTimeline("ui/Dialog.csb");
        EXPECT_NE(t, nullptr);
        scene->addChild(root);
        root->runAction(t);
        return t;
    }
};

TEST_F(Layouts, TreeWithTypesCommonFieldsAndNestedFiles) {
    engine::Node* root = engine::LayoutReader::createNode("ui/Dialog.csb");
    ASSERT_NE(root, nullptr);
    auto* mask = root->getChildByName<engine::LayerColor>("mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getLocalZOrder(), -1);
    EXPECT_EQ(mask->getOpacity(), 150);
    engine::Node* panel = root->getChildByName("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(640, 360));
    EXPECT_FLOAT_EQ(panel->getScaleY(), 0.5f);
    EXPECT_TRUE(panel->isCascadeOpacityEnabled());

    auto* text = root->findDescendantByName<engine::Label>("txt_content");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "你好");
    EXPECT_EQ(text->getContentSize().width, 400.0f);
    EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(text->getColor(), engine::Color3B(255, 200, 0));

    // The nested file's root takes the place (and the name) the outer file gives it.
    engine::Node* buttons = root->findDescendantByName("buttons");
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->getPosition(), engine::Vec2(0, -100));
    EXPECT_NE(root->findDescendantByName<engine::Sprite>("ok"), nullptr);
    EXPECT_EQ(root->findDescendantByName("cancel")->getTag(), 7);

    engine::Node* again = engine::LayoutReader::createNode("ui/Dialog.csb");
    EXPECT_NE(again, root) << "every call builds a fresh tree";
}

TEST_F(Layouts, TimelinePlaysNamedAnimationsWithLengthsAndEndCallbacks) {
    engine::Node* root = nullptr;
    engine::ActionTimeline* t = dialog(root);
    engine::Node* panel = root->getChildByName("Panel");
    // Lengths are in seconds at 60 frames a second: open takes 12 frames or 0.2 s, close 0.1 s or
    // 6 frames, and an unknown name gives 0.
    EXPECT_FLOAT_EQ(t->getAnimationDuration("open"), 12.0f / 60.0f);
    EXPECT_FLOAT_EQ(t->getAnimationDuration("close"), 0.1f);
    EXPECT_FLOAT_EQ(t->getAnimationDuration("none"), 0.0f);

    int opened = 0;
    t->setAnimationEndCallFunc("open", [&] { ++opened; });
    t->play("open", false);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 0.5f) << "play shows the start frame at once";
    director->stepFrames(6);
    // The scale runs from 0.5 to 1 over 12 frames, so after 6 it is 0.5 + 0.5 * 6 / 12 = 0.75.
    EXPECT_NEAR(panel->getScaleX(), 0.75f, 1e-4);
    EXPECT_EQ(panel->getOpacity(), 255) << "a step key holds until its frame, then jumps";
    EXPECT_EQ(opened, 0);
    director->stepFrames(6);
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.0f);
    EXPECT_TRUE(root->findDescendantByName("ok")->isVisible());
    director->stepFrames(10);
    EXPECT_EQ(opened, 1) << "a non-looping animation ends once";
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(Layouts, LoopingFrameEventsPauseAndTheRemoveOnCloseIdiom) {
    engine::Node* root = nullptr;
    engine::ActionTimeline* t = dialog(root);
    std::vector<std::string> events;
    t->setFrameEventCallFunc([&](const engine::FrameEvent& e) {
        events.push_back(e.name + "@" + (e.node ? e.node->getName() : std::string("?")));
    });
    t->play("open", true);
    // open lasts 12 frames, so 25 steps are two full loops and one frame, and shine fires once in
    // each full loop.
    director->stepFrames(25); // two loops and a bit
    EXPECT_EQ(events, (std::vector<std::string>{"shine@bg", "shine@bg"}));
    t->pause();
    // Left running, 30 frames would be two and a half more loops, so an unchanged count shows that
    // the pause held.
    director->stepFrames(30);
    EXPECT_EQ(events.size(), 2u);
    t->resume();

    t->play("close", false);
    // Setting the callback after play is in time, because the end is only reached by the frames
    // stepped below. It takes the root, and with it the node that runs this timeline, out of the
    // scene.
    t->setAnimationEndCallFunc("close", [&] { root->removeFromParent(); });
    director->stepFrames(6);
    EXPECT_EQ(events.back(), "fade@root");
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "removed from its own end callback";
    // Two more frames run with the root out of the scene, to exercise the director after the
    // removal; neither root nor t is used from here on.
    director->stepFrames(2);
}

TEST_F(Layouts, AMissingAnimationEndsAtOnce) {
    engine::Node* root = nullptr;
    engine::ActionTimeline* t = dialog(root);
    engine::LogCapture log;
    bool ended = false;
    t->setAnimationEndCallFunc("switch", [&] { ended = true; });
    t->play("switch", false);
    EXPECT_TRUE(log.contains("no animation \"switch\""));
    // The callback may come from play itself or from the next frame, so the flag is read only
    // after one pass of the main loop.
    director->mainLoop();
    EXPECT_TRUE(ended);
}

TEST_F(Layouts, BadFilesAreLoggedAndNull) {
    struct Case {
        const char* name;
        const char* json;
        const char* logged;
    };
    // Each row is well formed up to the point it tests: JSON syntax, format, root, type, children,
    // then the timeline, where start 5 lies after end 1.
    const Case cases[] = {
        {"not json", "{", "not a layout file"},
        {"other json", "{\"nodes\": []}", "\"format\" must be"},
        {"no root", "{\"format\": \"quillmere-layout\"}", "no \"root\""},
        {"no type", "{\"format\": \"quillmere-layout\", \"root\": {\"name\": \"x\"}}", "has no \"type\""},
        {"bad children", "{\"format\": \"quillmere-layout\", \"root\": {\"type\": \"Node\", \"children\": 3}}",
         "\"children\" is not an array"},
        {"backwards animation",
         "{\"format\": \"quillmere-layout\", \"root\": {\"type\": \"Node\"}, \"timeline\": {\"animations\": "
         "[{\"name\": \"a\", \"start\": 5, \"end\": 1}]}}",
         "ends before it starts"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(engine::LayoutReader::parse(c.json, c.name), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
    }
    engine::LogCapture log;
    auto doc = engine::LayoutReader::parse(
        "{\"format\": \"quillmere-layout\", \"root\": {\"type\": \"Node\", \"children\": [{\"type\": \"Gizmo\"}]}}",
        "gizmo");
    // An unknown type passes parse and is met only in build, where one such child makes the whole
    // tree null.
    ASSERT_TRUE(doc);
    EXPECT_EQ(engine::LayoutReader::build(*doc), nullptr);
    EXPECT_TRUE(log.contains("unknown node type \"Gizmo\""));
    EXPECT_EQ(engine::LayoutReader::createNode("ui/Loop.csb"), nullptr);
    EXPECT_TRUE(log.contains("go deeper than"));
    EXPECT_EQ(engine::LayoutReader::createNode("ui/None.csb"), nullptr);
    EXPECT_EQ(engine::LayoutReader::createTimeline("../ui/Dialog.csb"), nullptr);
}

} // namespace
