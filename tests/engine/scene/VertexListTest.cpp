// What drawable nodes hand the renderer: the vertex lists a logic test reads
// are the ones the GPU renderer draws.

#include "engine/base/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class VertexLists : public enginetest::SceneFixture {
protected:
    VertexLists() : SceneFixture({}) {}

    // The sides differ, so a swapped width and height shows up; texture coordinates are pixels
    // divided by 200 across and by 100 down.
    static Texture2D* page() {
        auto* t = new Texture2D();
        t->initEmpty("page.png", 200, 100, Texture2D::PixelFormat::RGBA8888);
        t->autorelease();
        return t;
    }
    // Finds the node's command by the name "it", so the scene should hold one such node at a time.
    // A missing command is recorded as a failure and replaced by an empty one, which is static so
    // that the returned reference stays valid.
    const DrawCommand& drawnOnly(Node* node) {
        node->setName("it");
        scene->addChild(node);
        frames(1);
        const DrawCommand* c = drawn("it");
        EXPECT_NE(c, nullptr);
        static const DrawCommand none;
        return c ? *c : none;
    }
};

TEST_F(VertexLists, SpriteFramesMapTheirCornersOntoTheirAtlasRectangle) {
    struct Case {
        const char* name;
        bool rotated, flipX;
        // Upright, v grows downwards on the page, so the bottom edge is at (30 + 20) / 100 = 0.5
        // and the top at 0.3. Turned, the picture's bottom left corner lies at the stored
        // rectangle's top left, and u and v run over 20 and 40 pixels.
        Vec2 bottomLeft, topRight; // texture coordinates
    };
    // A 40x20 picture at (10, 30) on a 200x100 page; stored turned it spans 20x40 there.
    const Case cases[] = {
        {"upright", false, false, {10.0f / 200, 50.0f / 100}, {50.0f / 200, 30.0f / 100}},
        {"flipped", false, true, {50.0f / 200, 50.0f / 100}, {10.0f / 200, 30.0f / 100}},
        {"turned", true, false, {10.0f / 200, 30.0f / 100}, {30.0f / 200, 70.0f / 100}},
    };
    for (const Case& c : cases) {
        // Clears away the last case's node, which has the same name.
        scene->removeAllChildren();
        Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(page(), Rect(10, 30, 40, 20), c.rotated));
        s->setFlippedX(c.flipX);
        s->setAnchorPoint(Vec2(0, 0));
        const DrawCommand& cmd = drawnOnly(s);
        const auto v = cmd.vertices();
        ASSERT_EQ(v.size(), 4u) << c.name;
        EXPECT_EQ(cmd.picture.get(), s->getTexture()) << c.name;
        EXPECT_NEAR(v[0].u, c.bottomLeft.x, 1e-6) << c.name;
        EXPECT_NEAR(v[0].v, c.bottomLeft.y, 1e-6) << c.name;
        EXPECT_NEAR(v[2].u, c.topRight.x, 1e-6) << c.name;
        EXPECT_NEAR(v[2].v, c.topRight.y, 1e-6) << c.name;
        // Flipping and turning change the texture coordinates and leave the positions alone.
        EXPECT_EQ(v[2].position, Vec2(40, 20)) << c.name;
    }
}

TEST_F(VertexLists, ATrimmedFrameSitsAtItsOffsetInsideItsOriginalSize) {
    // 20x10 left of a 40x20 original, shifted 4 to the left and 2 up from the centre.
    Sprite* s = Sprite::createWithSpriteFrame(
        SpriteFrame::create(page(), Rect(0, 0, 20, 10), false, Vec2(-4, 2), Size(40, 20)));
    s->setAnchorPoint(Vec2(0, 0));
    const DrawCommand& cmd = drawnOnly(s);
    EXPECT_EQ(s->getContentSize(), Size(40, 20)) << "layouts see the original size";
    ASSERT_EQ(cmd.vertices().size(), 4u);
    // Centring leaves (40 - 20) / 2 = 10 and (20 - 10) / 2 = 5, and the offset (-4, 2) moves that
    // to (6, 7). The far corner adds the trimmed 20x10.
    EXPECT_EQ(cmd.vertices()[0].position, Vec2(6, 7));
    EXPECT_EQ(cmd.vertices()[2].position, Vec2(26, 17));
    EXPECT_EQ(cmd.quad[2], Vec2(40, 20)) << "the recorded quad stays the content rectangle";
}

TEST_F(VertexLists, OpacityIsPremultipliedForPremultipliedBlending) {
    Sprite* s = Sprite::createWithTexture(page());
    s->setColor(Color3B(200, 100, 0));
    s->setOpacity(128);
    const DrawCommand& cmd = drawnOnly(s);
    ASSERT_FALSE(cmd.vertices().empty());
    // Each colour channel is scaled by 128 / 255: 200 becomes 100 and 100 becomes 50.
    EXPECT_EQ(cmd.vertices()[0].color, Color4B(100, 50, 0, 128));
    // Vertex colours are worked out when the node is drawn, so the new blend mode needs another
    // frame and a fresh look-up.
    s->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    frames(1);
    EXPECT_EQ(drawn("it")->vertices()[0].color, Color4B(200, 100, 0, 128));
}

TEST_F(VertexLists, ARadialTimerIsAFanFromItsMidpointThroughEveryCornerItPasses) {
    struct Case {
        float percent;
        bool reversed;
        std::vector<Vec2> outline;
    };
    // The outline starts at the midpoint, goes to the top centre and turns clockwise, or the other
    // way when reversed. 25 percent is a quarter turn to (100, 50) past the corner (100, 100); 100
    // percent passes all four corners and repeats the top centre to close.
    const Case cases[] = {
        {25, false, {{50, 50}, {50, 100}, {100, 100}, {100, 50}}},
        {50, false, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {50, 0}}},
        {25, true, {{50, 50}, {50, 100}, {0, 100}, {0, 50}}},
        {100, false, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {50, 100}}},
    };
    for (const Case& c : cases) {
        Sprite* picture = Sprite::createWithTexture(page(), Rect(0, 0, 100, 100));
        ProgressTimer* timer = ProgressTimer::create(picture);
        timer->setPercentage(c.percent);
        timer->setReverseDirection(c.reversed);
        const std::vector<Vec2> got = timer->radialOutline();
        ASSERT_EQ(got.size(), c.outline.size()) << c.percent << (c.reversed ? " reversed" : "");
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.outline[i].x, 1e-3) << c.percent << " point " << i;
            EXPECT_NEAR(got[i].y, c.outline[i].y, 1e-3) << c.percent << " point " << i;
        }
    }
}

TEST(Recording, ACommandWhoseIndicesPassItsVerticesIsDroppedAndLogged) {
    HeadlessRenderer r;
    LogCapture log;
    const Vertex v[3] = {};
    // Three vertices allow indices 0 to 2, so the single 3 makes the whole command invalid.
    const uint16_t bad[3] = {0, 1, 3};
    r.beginFrame();
    r.submit(DrawCommand{.nodeName = "broken", .kind = "sprite"}, v, bad);
    r.endFrame();
    EXPECT_TRUE(r.lastFrame().empty());
    EXPECT_TRUE(log.contains("index past its 3 vertices"));
}

} // namespace

namespace {

class Particles : public enginetest::SceneFixture {
protected:
    Particles() : SceneFixture({QM_TESTS_DIR "/engine/pictures/fixtures"}) {}
};

TEST_F(Particles, AnEmitterEmitsAtItsRateFadesItsParticlesAndEmptiesAfterItsDuration) {
    engine::ParticleSystem* sparks = engine::ParticleSystem::create("particle/spark.plist");
    ASSERT_NE(sparks, nullptr);
    sparks->setName("sparks");
    scene->addChild(sparks);
    frames(12); // 0.2 s at 40 per 0.3 s of life
    // The rate gives 0.2 * 40 / 0.3, about 27 particles; the bounds leave slack on both sides.
    const int alive = sparks->getParticleCount();
    EXPECT_GE(alive, 20);
    EXPECT_LE(alive, 40) << "never more than the emitter's total";
    // this-> is needed because the local variable hides the fixture's method of the same name.
    const engine::DrawCommand* drawn = this->drawn("sparks");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->vertices().size(), static_cast<size_t>(alive) * 4) << "one quad a particle";
    EXPECT_EQ(drawn->blend, engine::BlendFunc::ADDITIVE);
    for (const engine::Vertex& v : drawn->vertices()) {
        // From orange (1, 0.5, 0, 1) towards half-transparent blue (0, 0, 1, 0.5),
        // in straight colours as additive blending takes them.
        EXPECT_GE(v.color.a, 127) << "alpha runs from 1 down to 0.5";
        // Green starts at 0.5, which rounds to 128, and falls towards 0.
        EXPECT_LE(v.color.g, 128);
    }
    frames(60); // past the 0.5 s duration and the longest life
    EXPECT_FALSE(sparks->isActive());
    EXPECT_EQ(sparks->getParticleCount(), 0);
    // An empty emitter still has its command in the frame, with no vertices in it.
    EXPECT_TRUE(this->drawn("sparks")->vertices().empty());
}

} // namespace
