/*
 * Checks the geometry, state and recorded draw commands of drawable nodes: stretched sprites,
 * progress bars, particles, the camera, clipping and render textures. Some tests only create an
 * object and read its values back. The others add nodes to the fixture's scene, let the director
 * run frames, and then look up what the renderer recorded by node name, so nodes of interest get a
 * name before the frame is drawn.
 */
#include "engine/app/Director.h"
#include "engine/app/actions/MoveBy.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

class Drawables : public enginetest::SceneFixture {
protected:
    // QM_TESTS_DIR has to be a string literal, because it is joined to the path by placing the two
    // side by side.
    Drawables() : SceneFixture({QM_TESTS_DIR "/engine/pictures/fixtures"}) {}
    // Can be null when no command carries that name, so test the result before reading its quad.
    const engine::DrawCommand* last(const std::string& name) const { return drawn(name); }
};

TEST_F(Drawables, Scale9KeepsASetSizeAcrossPictureChanges) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pic/page.plist");
    engine::Scale9Sprite* s = engine::Scale9Sprite::createWithSpriteFrameName("icon.png", engine::Rect(4, 4, 8, 8));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), engine::Size(16, 16));
    s->setContentSize(engine::Size(200, 40));
    // The new frame is 32 x 22. Only the original size follows it; the content size set by hand
    // and the cap insets stay as they were.
    s->setSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("btn_ok.png"));
    EXPECT_EQ(s->getContentSize(), engine::Size(200, 40));
    EXPECT_EQ(s->getOriginalSize(), engine::Size(32, 22));
    EXPECT_EQ(s->getCapInsets(), engine::Rect(4, 4, 8, 8));
    engine::Scale9Sprite* plain = engine::Scale9Sprite::create("pic/small.png");
    // The picture is 12 x 8, so a third is 4 across and 8/3 down, for the offset as well as the
    // size of the middle part.
    EXPECT_EQ(plain->getCapInsets(), engine::Rect(4, 8.0f / 3, 4, 8.0f / 3)) << "a third of each side";
}

TEST_F(Drawables, ProgressBarShowsThePartThatGrowsFromTheMidpoint) {
    struct Case {
        const char* name;
        engine::Vec2 midpoint, rate;
        float percent;
        engine::Rect shown;
    };
    // The picture is 64 x 32. An axis with rate 1 shrinks to the percentage and one with rate 0
    // stays full; the midpoint then shares out the space left over. Right to left at 25: the width
    // is 16 and x is 1 * (64 - 16) = 48. From the centre at 50: the part is 32 x 16, x is 0.5 * 32
    // = 16 and y is 0.5 * 16 = 8. A percentage of 150 counts as 100.
    const Case cases[] = {
        {"left to right", {0, 0.5f}, {1, 0}, 25, {0, 0, 16, 32}},
        {"right to left", {1, 0.5f}, {1, 0}, 25, {48, 0, 16, 32}},
        {"bottom up", {0.5f, 0}, {0, 1}, 50, {0, 0, 64, 16}},
        {"from the centre", {0.5f, 0.5f}, {1, 1}, 50, {16, 8, 32, 16}},
        {"clamped", {0, 0}, {1, 0}, 150, {0, 0, 64, 32}},
    };
    for (const Case& c : cases) {
        engine::ProgressTimer* p = engine::ProgressTimer::create(engine::Sprite::create("pic/page.png"));
        p->setType(engine::ProgressTimer::Type::BAR);
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percent);
        EXPECT_EQ(p->getShownRect(), c.shown) << c.name;
    }
}

TEST_F(Drawables, ParticlesReadTheirFileAndRemoveThemselvesWhenDone) {
    engine::ParticleSystem* p = engine::ParticleSystem::create("particle/spark.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.5f);
    EXPECT_EQ(p->getSourcePosition(), engine::Vec2(12, -4));
    EXPECT_FLOAT_EQ(p->getStartColor().g, 0.5f);
    EXPECT_FLOAT_EQ(p->getEndColor().a, 0.5f);
    // Set before the system runs, so that the scene drops the node by itself at the end.
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    director->stepFrames(31); // just past the duration
    // The end comes in two stages: first the system turns inactive while particles already emitted
    // live on, then the node leaves its parent once they are gone.
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParent(), scene) << "its last particles still live";
    director->stepFrames(30); // past the particles' life of 0.4 s
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    engine::LogCapture log;
    // A file that cannot be found gives null, not an empty system.
    EXPECT_EQ(engine::ParticleSystem::create("particle/none.plist"), nullptr);
}

TEST_F(Drawables, CameraOffsetMovesWhatIsDrawn) {
    engine::Sprite* s = engine::Sprite::create("pic/small.png");
    s->setName("s");
    // With the anchor in the corner, the first point of the quad is the sprite's position itself,
    // which keeps the expected numbers simple.
    s->setAnchorPoint(engine::Vec2(0, 0));
    s->setPosition(100, 100);
    scene->addChild(s);
    engine::Camera* cam = engine::Camera::getDefaultCamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam, engine::Camera::getDefaultCamera()) << "one default camera per scene";
    cam->runAction(engine::MoveBy::create(0.1f, engine::Vec2(10, -5)));
    // Long enough for the 0.1 s move to finish, so the full offset applies.
    director->stepFrames(10);
    ASSERT_NE(last("s"), nullptr);
    // The picture shifts against the camera: 100 - 10 = 90 across and 100 + 5 = 105 up. A small
    // tolerance allows for float steps added up over the frames.
    EXPECT_NEAR(last("s")->quad[0].x, 90.0f, 1e-3);
    EXPECT_NEAR(last("s")->quad[0].y, 105.0f, 1e-3);
}

TEST_F(Drawables, ClippingWrapsItsChildrenAndRenderTexturesCaptureSeparately) {
    engine::ClippingNode* clip = engine::ClippingNode::create();
    clip->setName("clip");
    clip->setContentSize(engine::Size(50, 50));
    engine::Sprite* inside = engine::Sprite::create("pic/small.png");
    inside->setName("inside");
    clip->addChild(inside);
    scene->addChild(clip);

    engine::RenderTexture* rt = engine::RenderTexture::create(100, 60, engine::Texture2D::PixelFormat::RGBA8888, true);
    ASSERT_NE(rt, nullptr);
    rt->setName("rt");
    // Lets the children be drawn into the texture as part of the frame, without begin and end
    // calls in the test.
    rt->setAutoDraw(true);
    engine::Sprite* captured = engine::Sprite::create("pic/page.png");
    captured->setName("captured");
    rt->addChild(captured);
    scene->addChild(rt);
    rt->clear(1, 0, 0, 1);
    director->mainLoop();

    const auto& frame = renderer.lastFrame();
    std::vector<std::string> kinds;
    for (const auto& c : frame) kinds.push_back(c.nodeName + ":" + c.kind);
    // The clipped child must lie between the begin and end markers. The last entry has an empty
    // node name, so it is the texture's own picture and not the node named "rt"; "captured" is
    // absent here because it went to the texture's target.
    EXPECT_EQ(kinds, (std::vector<std::string>{"clip:clip-begin", "inside:sprite", "clip:clip-end", ":sprite"}));
    ASSERT_EQ(renderer.targetCommands(rt->getTargetId()).size(), 1u);
    EXPECT_EQ(renderer.targetCommands(rt->getTargetId())[0].nodeName, "captured");

    engine::Image img = rt->newImage();
    EXPECT_EQ(img.width, 100);
    EXPECT_EQ(img.height, 60);
    // Opaque red, the colour given to clear() above.
    EXPECT_EQ(img.pixel(5, 5), 0xFF0000FFu);
    engine::RefPtr<engine::Texture2D> copy = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
    ASSERT_TRUE(copy->initWithImage(img));
    EXPECT_EQ(copy->getPixelsWide(), 100);
    EXPECT_TRUE(copy->updateWithImage(img));
    // Opened before the two misuses below, so that their messages land in it.
    engine::LogCapture log;
    EXPECT_EQ(engine::RenderTexture::create(0, 10), nullptr);
    // No begin came before, so this must log a message and return.
    rt->end();
    EXPECT_TRUE(log.contains("end without begin"));
}

} // namespace
