// Ease curves, reverses, and the card turn of the orbit camera.

#include "engine/app/actions/CallFunc.h"
#include "engine/app/actions/DelayTime.h"
#include "engine/app/actions/EaseBackOut.h"
#include "engine/app/actions/EaseSineIn.h"
#include "engine/app/actions/EaseSineInOut.h"
#include "engine/app/actions/EaseSineOut.h"
#include "engine/app/actions/FadeIn.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/Hide.h"
#include "engine/app/actions/JumpBy.h"
#include "engine/app/actions/MoveBy.h"
#include "engine/app/actions/MoveTo.h"
#include "engine/app/actions/OrbitCamera.h"
#include "engine/app/actions/RemoveSelf.h"
#include "engine/app/actions/Repeat.h"
#include "engine/app/actions/RotateBy.h"
#include "engine/app/actions/ScaleBy.h"
#include "engine/app/actions/Sequence.h"
#include "engine/app/actions/Spawn.h"
#include "engine/app/actions/TintBy.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include "ActionFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace engine;

struct EaseCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> make;
    float half;
};

// Each last value is the curve at half time: 1 - cos 45° = 0.2928932 for SineIn, sin 45° =
// 0.7071068 for SineOut and 0.5 for the symmetric SineInOut. BackOut is already above 1 there,
// because it passes the target before it returns.
const EaseCase kEases[] = {
    {"SineIn", [](ActionInterval* a) -> ActionEase* { return EaseSineIn::create(a); }, 0.2928932f},
    {"SineOut", [](ActionInterval* a) -> ActionEase* { return EaseSineOut::create(a); }, 0.7071068f},
    {"SineInOut", [](ActionInterval* a) -> ActionEase* { return EaseSineInOut::create(a); }, 0.5f},
    {"BackOut", [](ActionInterval* a) -> ActionEase* { return EaseBackOut::create(a); }, 1.0876975f},
};

class EaseTest : public enginetest::ActionFixture, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTest, CurveAtZeroHalfAndOneAndTheNodeLandsExactly) {
    // The curve is probed directly first, then the same object is run on a node, so both the
    // formula and its use by the action are checked.
    ActionEase* ease = GetParam().make(MoveBy::create(1.0f, {100, 0}));
    EXPECT_NEAR(ease->ease(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(ease->ease(0.5f), GetParam().half, 1e-5f);
    EXPECT_NEAR(ease->ease(1.0f), 1.0f, 1e-6f);

    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(ease);
    // Thirty frames are half of the one-second move. SineIn puts the node near x = 29.29 and
    // BackOut near 108.77, beyond the target of 100; both must still end at exactly 100.
    director->stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 100 * GetParam().half, 1e-2f);
    director->stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Actions, EaseTest, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

// The description popup: a pop-in that overshoots, then settles on 1.
using BackOutTest = enginetest::ActionFixture;

TEST_F(BackOutTest, BackOutOvershootsThroughTheNodeBeforeSettling) {
    Node* node = Node::create();
    node->setScale(0.15f);
    scene->addChild(node);
    // The factor 1 / 0.15 takes the scale from 0.15 to 1. At 0.33 s the action needs about 20
    // frames, so the 25 stepped below include some after it has settled.
    node->runAction(EaseBackOut::create(ScaleBy::create(0.33f, 1.0f / 0.15f)));
    float peak = 0.0f;
    for (int i = 0; i < 25; ++i) {
        director->stepFrames(1);
        // The overshoot lasts only a few frames and is gone at the end, so the highest scale is
        // collected frame by frame.
        peak = std::max(peak, node->getScale());
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_NEAR(node->getScale(), 1.0f, 1e-6f);
}

struct ReverseCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
};

class ReverseTest : public enginetest::ActionFixture, public ::testing::WithParamInterface<ReverseCase> {};

TEST_P(ReverseTest, ActionThenItsReverseBringsTheNodeBack) {
    Node* node = Node::create();
    node->setPosition(100, 100);
    // A middle grey leaves room in both directions: the tint case goes to 150 and 40, inside 0 to
    // 255. A channel cut off at a limit could not be brought back by the reverse.
    node->setColor(Color3B(100, 100, 100));
    scene->addChild(node);
    FiniteTimeAction* action = GetParam().make();
    // The reverse is made before the action has run, so it can rely only on the action's own
    // values and not on anything recorded from a node.
    FiniteTimeAction* back = action->reverse();
    ASSERT_NE(back, nullptr);
    node->runAction(Sequence::create(action, back));
    // The longest case lasts 1.2 s, three rounds of 0.2 s out and the same back, so 200 frames are
    // enough for all of them.
    director->stepFrames(200);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-3f);
    EXPECT_NEAR(node->getScaleX(), 1.0f, 1e-5f);
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-3f);
    EXPECT_EQ(node->getColor(), Color3B(100, 100, 100));
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_TRUE(node->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ReverseTest,
    ::testing::Values(ReverseCase{"MoveBy",
                                  [] {
                                      return MoveBy::create(0.5f, {30, -20});
                                  }},
                      ReverseCase{"JumpBy",
                                  [] {
                                      return JumpBy::create(0.5f, {30, 0}, 40, 3);
                                  }},
                      ReverseCase{"ScaleBy", [] { return ScaleBy::create(0.5f, 3.0f, 0.5f); }},
                      ReverseCase{"RotateBy", [] { return RotateBy::create(0.5f, 270); }},
                      ReverseCase{"TintBy", [] { return TintBy::create(0.5f, 50, -60, 0); }},
                      ReverseCase{"FadeOutThenIn", [] { return FadeOut::create(0.5f); }},
                      ReverseCase{"HideThenShow", [] { return Hide::create(); }},
                      ReverseCase{
                          "SequenceBackwards",
                          [] {
                              // Both children have to be reversed for the node to return: the move
                              // restores the position and the turn restores the rotation.
                              return Sequence::create(MoveBy::create(0.2f, {10, 0}), RotateBy::create(0.2f, 45));
                          }},
                      ReverseCase{"SpawnTogether",
                                  [] {
                                      // The children differ in length, 0.2 s and 0.4 s, so the
                                      // reverse also has to cope with a part that ends before the
                                      // spawn does.
                                      return Spawn::create(MoveBy::create(0.2f, {10, 0}), ScaleBy::create(0.4f, 2));
                                  }},
                      ReverseCase{"RepeatedAndEased",
                                  [] {
                                      // The reverse has to pass through the repeat and the ease
                                      // down to the move: three rounds raise the node by 45, and
                                      // three reversed rounds must lower it by the same amount.
                                      return Repeat::create(EaseSineIn::create(MoveBy::create(0.2f, {0, 15})), 3);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActionReverse, ActionsWithoutAReverseSayNull) {
    LogCapture capture;
    EXPECT_EQ(MoveTo::create(1, {0, 0})->reverse(), nullptr);
    EXPECT_EQ(RemoveSelf::create()->reverse(), nullptr);
    EXPECT_EQ(EaseBackOut::create(MoveBy::create(1, {1, 0}))->reverse(), nullptr);
    // One child without a reverse is enough to leave the whole sequence without one, although the
    // MoveBy could be reversed.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 0}), MoveTo::create(1, {0, 0}))->reverse(), nullptr);
    // Undoing a scale by 0 would need a factor of 1 / 0, so there is no reverse to give.
    EXPECT_EQ(ScaleBy::create(1, 0.0f)->reverse(), nullptr);
    EXPECT_GE(capture.lines().size(), 5u);
    // No director steps frames in this test, so the pool is drained by hand to release the actions
    // created above.
    AutoreleasePool::instance().drain();
}

// The shop's card turn: away to the angle of view, then back from the other
// side. Each half squeezes the icon across its vertical axis; the icon ends
// face-on at its own scale, exactly.
class OrbitTest : public enginetest::ActionFixture, public ::testing::WithParamInterface<float> {
protected:
    // The orbit camera keeps its views outside the nodes, so they are forgotten after each test
    // and cannot affect the next one.
    void TearDown() override {
        OrbitCamera::forgetAllViews();
        ActionFixture::TearDown();
    }
};

TEST_P(OrbitTest, CardTurnEndsFaceOnAtItsOwnScale) {
    const float a = GetParam();
    Node* icon = Node::create();
    icon->setScale(0.8f);
    scene->addChild(icon);
    float atTurn = -1.0f;
    // The durations share out 0.4 s at a constant 180 degrees per 0.4 s. For a = 30 the first turn
    // covers 60 degrees in about 0.133 s and the second 120 degrees in about 0.267 s.
    const float first = (90 - a) * 0.4f / 180, second = (a + 90) * 0.4f / 180;
    // The first turn goes from 0 to a - 90, and the second from a + 90 back to 0. The two angles
    // where they meet are half a turn apart, so the width is the same size on both sides: for a =
    // 30, cos(-60°) = 0.5 and cos(120°) = -0.5. The callback between them records the scale there,
    // 0.8 * 0.5 = 0.4.
    icon->runAction(Sequence::create(OrbitCamera::create(first, 1, 0, 0, a - 90, 0, 0),
                                     CallFunc::create([&] { atTurn = icon->getScaleX(); }),
                                     OrbitCamera::create(second, 1, 0, a + 90, -90 - a, 0, 0)));
    director->stepFrames(60);
    EXPECT_NEAR(atTurn, 0.8f * std::cos((a - 90) * 3.14159265f / 180), 1e-5f);
    // The comparison is exact on purpose: the turn has to give back the icon's own scale without
    // rounding left over from the cosine.
    EXPECT_EQ(icon->getScaleX(), 0.8f);
    EXPECT_EQ(icon->getScaleY(), 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Actions, OrbitTest, ::testing::Values(0.0f, 30.0f, -45.0f));

// This uses the parameterised fixture as a plain one for its cleanup, so the body must not call
// GetParam().
TEST_F(OrbitTest, AScaleSetBetweenTurnsBecomesTheNewFaceOnScale) {
    Node* icon = Node::create();
    scene->addChild(icon);
    icon->runAction(OrbitCamera::create(0.1f, 1, 0, 0, 60, 0, 0));
    director->stepFrames(10);
    EXPECT_NEAR(icon->getScaleX(), 0.5f, 1e-6f);
    // The scale is replaced while the icon stands at 60 degrees, where its width was 1 * cos 60° =
    // 0.5. The turn back to 0 must end at 2; had the old face-on scale been kept, it would end at
    // 1.
    icon->setScale(2.0f);
    icon->runAction(OrbitCamera::create(0.1f, 1, 0, 60, -60, 0, 0));
    director->stepFrames(10);
    EXPECT_EQ(icon->getScaleX(), 2.0f);
}

} // namespace
