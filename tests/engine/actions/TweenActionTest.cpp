// The single-property actions: where they are half-way, where they land, and
// that they go through the node's virtual setters.

#include "engine/app/actions/FadeIn.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/FadeTo.h"
#include "engine/app/actions/JumpBy.h"
#include "engine/app/actions/JumpTo.h"
#include "engine/app/actions/MoveBy.h"
#include "engine/app/actions/MoveTo.h"
#include "engine/app/actions/RotateBy.h"
#include "engine/app/actions/RotateTo.h"
#include "engine/app/actions/ScaleBy.h"
#include "engine/app/actions/ScaleTo.h"
#include "engine/app/actions/Spawn.h"
#include "engine/app/actions/TintBy.h"
#include "engine/app/actions/TintTo.h"
#include "engine/scene/Node.h"

#include "ActionFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace engine;

// One row of the table. The test puts a fresh node at (100, 50), lets setup change it, runs the
// action from make and samples it with read after 30 and after 60 frames. Only half is compared
// with a tolerance; end has to match exactly.
struct TweenCase {
    const char* name;
    std::function<void(Node&)> setup;
    // A factory and not a ready action, so the action is created inside the running test, after
    // the fixture's set-up, and not while this static table is being initialised.
    std::function<FiniteTimeAction*()> make; // always one second long
    std::function<float(const Node&)> read;
    float half;
    float end;
    float tolerance; // for the half-way value
};

float x(const Node& n) { return n.getPositionX(); }
float y(const Node& n) { return n.getPositionY(); }
float opacity(const Node& n) { return n.getOpacity(); }
void none(Node&) {}

// Expected values count from position (100, 50) unless setup says otherwise. Colour and opacity
// are whole numbers, so those rows allow 1: FadeTo from 255 to 100 passes 177.5 and the row says
// 178. RotateTo from 350 to 10 climbs 20 degrees through 360, yet must end on 10 and not 370.
// TintByStopsAtTheTop expects 243, about 230 + 25 / 2, so the change is cut from 50 to the 25 that
// fit before the tween begins; cutting each step instead would already give 255 half-way.
const TweenCase kTweens[] = {
    {"MoveBy", none,
     [] {
         return MoveBy::create(1, {40, -20});
     },
     x, 120, 140, 1e-3f},
    {"MoveTo", none,
     [] {
         return MoveTo::create(1, {300, 50});
     },
     x, 200, 300, 1e-3f},
    {"JumpByTopOfTheHop", none,
     [] {
         // A single hop peaks at half time, so y is 50 + 30 = 80. The offset has no y part, so the
         // node lands back on 50.
         return JumpBy::create(1, {40, 0}, 30, 1);
     },
     y, 80, 50, 1e-3f},
    {"JumpToBetweenTwoHops", none,
     [] {
         // With two hops, half time falls on the ground between them. The hop adds nothing there,
         // and only the straight path counts: 50 + (90 - 50) / 2 = 70.
         return JumpTo::create(1, {200, 90}, 10, 2);
     },
     y, 70, 90, 1e-2f},
    {"JumpWithoutHopsIsAMove", none,
     [] {
         // Zero hops must cancel the height of 30, leaving plain movement: 50 + 40 / 2 = 70.
         return JumpBy::create(1, {0, 40}, 30, 0);
     },
     y, 70, 90, 1e-3f},
    {"ScaleBy", none, [] { return ScaleBy::create(1, 3); }, [](const Node& n) { return n.getScaleX(); }, 2, 3, 1e-4f},
    {"ScaleTo", none, [] { return ScaleTo::create(1, 0.5f, 2); }, [](const Node& n) { return n.getScaleY(); }, 1.5f, 2,
     1e-4f},
    {"RotateBy", none, [] { return RotateBy::create(1, 360); }, [](const Node& n) { return n.getRotation(); }, 180, 360,
     1e-3f},
    {"RotateToTurnsTheShortWay", [](Node& n) { n.setRotation(350); }, [] { return RotateTo::create(1, 10); },
     [](const Node& n) { return n.getRotation(); }, 360, 10, 1e-3f},
    {"FadeOut", none, [] { return FadeOut::create(1); }, opacity, 128, 0, 1},
    {"FadeInFromTransparent", [](Node& n) { n.setOpacity(0); }, [] { return FadeIn::create(1); }, opacity, 128, 255, 1},
    {"FadeTo", none, [] { return FadeTo::create(1, 100); }, opacity, 178, 100, 1},
    {"TintTo", none, [] { return TintTo::create(1, Color3B(0, 128, 255)); },
     [](const Node& n) { return float(n.getColor().r); }, 128, 0, 1},
    {"TintByDown", none, [] { return TintBy::create(1, -100, 0, 0); },
     [](const Node& n) { return float(n.getColor().r); }, 205, 155, 1},
    {"TintByStopsAtTheTop", [](Node& n) { n.setColor(Color3B(255, 230, 0)); },
     [] { return TintBy::create(1, 0, 50, 0); }, [](const Node& n) { return float(n.getColor().g); }, 243, 255, 1},
};

class TweenTest : public enginetest::ActionFixture, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(TweenTest, IsHalfWayAtHalfTimeAndLandsExactly) {
    const TweenCase& c = GetParam();
    Node* node = Node::create();
    node->setPosition(100, 50);
    // Setup has to come before runAction, so that the action starts from the row's own values,
    // such as opacity 0 for the fade in.
    c.setup(*node);
    scene->addChild(node);
    node->runAction(c.make());
    director->stepFrames(30);
    EXPECT_NEAR(c.read(*node), c.half, c.tolerance);
    director->stepFrames(30);
    EXPECT_EQ(c.read(*node), c.end);
    // The action must be gone in the same frame that lands it; no extra frame is stepped to let it
    // finish.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The row's name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Actions, TweenTest, ::testing::ValuesIn(kTweens),
                         [](const auto& info) { return std::string(info.param.name); });

// A node that counts what the actions set through its overridden setters.
class CountingNode : public Node {
public:
    static CountingNode* create() { return makeAutoreleased<CountingNode>(); }
    // Declaring this one overload hides the two-number setPosition for calls made through a
    // CountingNode.
    void setPosition(const Vec2& p) override {
        ++positions;
        Node::setPosition(p);
    }
    void setRotation(float r) override {
        ++rotations;
        Node::setRotation(r);
    }
    void setOpacity(uint8_t o) override {
        ++opacities;
        Node::setOpacity(o);
    }
    void setScale(float s) override {
        ++uniformScales;
        Node::setScale(s);
    }
    int positions = 0, rotations = 0, opacities = 0, uniformScales = 0;
};

using SetterTest = enginetest::ActionFixture;

// At 60 frames a second, 0.1 seconds is 6 steps. The other 4 of the 10 frames would expose writes
// after the end, and a count above 6 would also show an action writing twice in a step or once
// more at its start.
TEST_F(SetterTest, ActionsSetEveryStepThroughTheNodesVirtualSetters) {
    CountingNode* node = CountingNode::create();
    scene->addChild(node);
    node->runAction(
        Spawn::create(JumpBy::create(0.1f, {10, 0}, 5, 1), RotateBy::create(0.1f, 90), FadeOut::create(0.1f)));
    director->stepFrames(10);
    EXPECT_EQ(node->positions, 6);
    EXPECT_EQ(node->rotations, 6);
    EXPECT_EQ(node->opacities, 6);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(node->getRotation(), 90.0f);
}

TEST_F(SetterTest, UniformScalingGoesThroughTheUniformSetter) {
    CountingNode* node = CountingNode::create();
    scene->addChild(node);
    node->runAction(ScaleTo::create(0.1f, 2.0f));
    director->stepFrames(10);
    EXPECT_EQ(node->uniformScales, 6) << "a node that keeps parts in step with its scale sees every step";
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    // The counter isn't reset, so a total that stays at 6 means this second action made no call to
    // setScale.
    node->runAction(ScaleTo::create(0.1f, 1.0f, 3.0f));
    director->stepFrames(10);
    EXPECT_EQ(node->uniformScales, 6) << "uneven scales go through the per-axis setters";
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
}

} // namespace
