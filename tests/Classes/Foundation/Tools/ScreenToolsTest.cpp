// The touch blocker and the digit atlas, on the real director and dispatcher.

#include <gtest/gtest.h>

#include "support/ProcessState.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "engine/app/Director.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

class ScreenTools : public ::testing::Test {
protected:
    void SetUp() override { enginetest::resetProcessState(); }
    void TearDown() override {
        // A test may end with touches still blocked, as BlockerFollowsANewDirector does, and the
        // block must not carry over into the next test.
        VornTools::unblockAllTouch();
        enginetest::resetProcessState();
    }

    // A listener behind the blocker that counts the touches it gets.
    int* listenBehind() {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++m_touches;
            return true;
        };
        // The blocker has to be served before this priority, otherwise the touches would be
        // counted before it could swallow them.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
        return &m_touches;
    }

    // Sends a whole touch, so no id stays pressed between taps. The counter rises on Began alone,
    // which makes one tap count as one.
    void tap(int id) {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchTouch(engine::TouchPhase::Began, id, {100, 100});
        dispatcher->dispatchTouch(engine::TouchPhase::Ended, id, {100, 100});
    }

    int m_touches = 0;
};

// Blocking is a switch and not a counter: after two blocks a single unblock lets tap 3 through,
// taking the count from 1 to 2.
TEST_F(ScreenTools, BlockingSwallowsTouchesUntilOneUnblock) {
    int* touches = listenBehind();
    tap(1);
    EXPECT_EQ(*touches, 1);
    VornTools::blockAllTouch();
    VornTools::blockAllTouch();
    tap(2);
    EXPECT_EQ(*touches, 1);
    VornTools::unblockAllTouch();
    tap(3);
    EXPECT_EQ(*touches, 2);
}

TEST_F(ScreenTools, BlockerFollowsANewDirector) {
    // Blocking once on the old director sets the blocker up there. After the reset, the next block
    // has to register with the new director's dispatcher, or tap 1 would reach the listener
    // behind.
    VornTools::blockAllTouch();
    VornTools::unblockAllTouch();
    engine::Director::resetInstance();
    int* touches = listenBehind();
    VornTools::blockAllTouch();
    tap(1);
    EXPECT_EQ(*touches, 0);
}

TEST_F(ScreenTools, DigitAtlasIsCentred) {
    for (int digit = 0; digit <= 9; ++digit) {
        // The frames need no texture, because the layout under test depends on their width of 29.
        auto* frame = engine::SpriteFrame::create(nullptr, engine::Rect(0, 0, 29, 40));
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "Num_2_" + std::to_string(digit) + ".png");
    }
    struct Case {
        int number;
        std::vector<float> xs;
    };
    // Digit i of n sits at (i - (n - 1) / 2) * 29, which centres the row on 0. For 1000 the first
    // digit is at -1.5 * 29 = -43.5 and the last at 43.5.
    const Case cases[] = {
        {7, {0}},
        {42, {-14.5f, 14.5f}},
        {305, {-29, 0, 29}},
        {1000, {-43.5f, -14.5f, 14.5f, 43.5f}},
    };
    for (const auto& c : cases) {
        engine::Node* node = VornTools::CreateTextAltasByNum(c.number, 2);
        ASSERT_NE(node, nullptr);
        const auto& children = node->getChildren();
        // The counts must match before the loop indexes children by the expected positions.
        ASSERT_EQ(children.size(), c.xs.size()) << c.number;
        for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_FLOAT_EQ(children[i]->getPosition().x, c.xs[i]) << c.number;
    }
}

} // namespace
