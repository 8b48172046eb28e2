/*
 * Checks which Application object counts as the current one while two of them overlap, and the
 * default sizes of the GL context's buffers.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>

namespace {

class TestApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(Application, TheNewestObjectIsCurrentAndDestroyingItClearsTheSlot) {
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    auto* first = new TestApp();
    EXPECT_EQ(engine::Application::getInstance(), first);
    // The game's holder makes the new object before deleting the old one.
    auto* second = new TestApp();
    // The slot already points to the second object, so destroying the first must leave it alone.
    delete first;
    EXPECT_EQ(engine::Application::getInstance(), second);
    delete second;
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

TEST(Application, ContextAttributesDefaultToTheGamesChoice) {
    engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    // Only the total is fixed, not how the 32 bits are divided among the channels.
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
}

} // namespace
