// Skeleton timelines ease along their bezier curves, and region attachments
// reach the renderer as quads on their atlas page.

#include "engine/base/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One bone turning from 0 to 100 degrees over one second with the given curve text.
std::string turning(const std::string& curve) {
    return R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
               "animations": {"turn": {"bones": {"arm": {"rotate": [
                   {"time": 0, "angle": 0)" +
        curve + R"(}, {"time": 1, "angle": 100}]}}}}})";
}

float angleAt(const engine::SkeletonDataPtr& data, float seconds) {
    engine::Skeleton skeleton(data);
    engine::AnimationState state(data);
    state.setAnimation(0, "turn", false);
    state.update(seconds);
    state.apply(skeleton);
    return skeleton.findBone("arm")->rotation;
}

TEST(SkeletonCurves, KeysMoveAlongTheirCurves) {
    struct Case {
        const char* name;
        std::string curve;
        float at25, at50, at75; // the cubic solved independently, in degrees
    };
    const Case cases[] = {
        {"linear", "", 25, 50, 75},
        {"stepped", R"(, "curve": "stepped")", 0, 0, 0},
        {"ease in, as an array", R"(, "curve": [0.5, 0, 1, 1])", 7.54f, 27.81f, 58.64f},
        {"ease out, as c1 to c4", R"(, "curve": 0, "c2": 0, "c3": 0.5, "c4": 1)", 41.36f, 72.19f, 92.46f},
        {"the straight bezier", R"(, "curve": [0.25, 0.25, 0.75, 0.75])", 25, 50, 75},
    };
    for (const Case& c : cases) {
        engine::SkeletonDataPtr data = engine::SkeletonJson::parse(turning(c.curve));
        ASSERT_TRUE(data) << c.name;
        EXPECT_NEAR(angleAt(data, 0.25f), c.at25, 0.3f) << c.name;
        EXPECT_NEAR(angleAt(data, 0.5f), c.at50, 0.3f) << c.name;
        EXPECT_NEAR(angleAt(data, 0.75f), c.at75, 0.3f) << c.name;
        EXPECT_NEAR(angleAt(data, 1.0f), 100, 1e-3) << c.name << ": every curve ends at the key";
    }
}

TEST(SkeletonCurves, AMalformedCurveIsALoadErrorAndControlTimesStayInOrder) {
    engine::LogCapture log;
    EXPECT_EQ(engine::SkeletonJson::parse(turning(R"(, "curve": [0.5, "x", 1, 1])")), nullptr);
    EXPECT_EQ(engine::SkeletonJson::parse(turning(R"(, "curve": {"a": 1})")), nullptr);
    // Control points past the ends in time would make the motion run backwards.
    engine::SkeletonDataPtr wild = engine::SkeletonJson::parse(turning(R"(, "curve": [-3, 0, 4, 1])"));
    ASSERT_TRUE(wild);
    float last = -1;
    for (float t = 0; t <= 1.0f; t += 0.05f) {
        const float a = angleAt(wild, t);
        EXPECT_GE(a, last - 1e-3f) << "at " << t;
        last = a;
    }
}

class SkeletonDrawing : public enginetest::SceneFixture {
protected:
    SkeletonDrawing() : SceneFixture({QM_TESTS_DIR "/engine/skeleton/fixtures"}) {}
};

TEST_F(SkeletonDrawing, RegionAttachmentsAreQuadsAtTheirBoneWithTheirAtlasRegion) {
    auto* hero = engine::SkeletonAnimation::createWithFiles("spine/hero.json", "spine/hero.atlas");
    ASSERT_NE(hero, nullptr);
    hero->setName("hero");
    hero->setColor(engine::Color3B(255, 128, 255));
    scene->addChild(hero);
    frames(1);
    const engine::DrawCommand* drawn = renderer.findInLastFrame("hero");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->kind, "skeleton");
    EXPECT_EQ(drawn->texture, "spine/hero.png");
    // Only "body" has a region attachment in the set-up pose.
    const auto v = drawn->vertices();
    ASSERT_EQ(v.size(), 4u);
    ASSERT_EQ(drawn->indices().size(), 6u);
    // The 104x64 picture trimmed to 100x60 at (2, 2), stretched to the
    // attachment's 100x160 box, centred on the body bone at (0, 100).
    const float sx = 100.0f / 104, sy = 160.0f / 64;
    EXPECT_NEAR(v[0].position.x, -50 + 2 * sx, 1e-3);
    EXPECT_NEAR(v[0].position.y, 100 - 80 + 2 * sy, 1e-3);
    EXPECT_NEAR(v[2].position.x, -50 + 2 * sx + 100 * sx, 1e-3);
    EXPECT_NEAR(v[2].position.y, 100 - 80 + 2 * sy + 60 * sy, 1e-3);
    // Stored turned on the 256x128 page: the picture's bottom-left is the
    // region's top-left, its top-right the region's bottom-right.
    EXPECT_NEAR(v[0].u, 2.0f / 256, 1e-5);
    EXPECT_NEAR(v[0].v, 2.0f / 128, 1e-5);
    EXPECT_NEAR(v[2].u, 62.0f / 256, 1e-5);
    EXPECT_NEAR(v[2].v, 102.0f / 128, 1e-5);
    EXPECT_EQ(v[0].color, engine::Color4B(255, 128, 255, 255)) << "the node's colour tints the slot";
}

TEST_F(SkeletonDrawing, ANodeBuiltFromSharedDataFindsItsPageBesideTheAtlasFile) {
    // Skeleton caches load the data and the atlas once and build every node
    // from them; the page is still the one beside the atlas file.
    auto* hero = engine::makeAutoreleased<engine::SkeletonAnimation>(&engine::SkeletonAnimation::initWithData,
                                                                     engine::SkeletonJson::load("spine/hero.json"),
                                                                     engine::Atlas::load("spine/hero.atlas"));
    ASSERT_NE(hero, nullptr);
    hero->setName("hero");
    scene->addChild(hero);
    frames(1);
    const engine::DrawCommand* drawn = renderer.findInLastFrame("hero");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->texture, "spine/hero.png");
}

} // namespace
