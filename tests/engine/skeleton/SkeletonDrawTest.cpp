// Skeleton timelines ease along their bezier curves, switch attachments and
// reorder slots, and region and mesh attachments reach the renderer as
// vertices on their atlas page.

#include "engine/base/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/scene/TextureCache.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One bone turning from 0 to 100 degrees over one second with the given curve text.
std::string turning(const std::string& curve) {
    return R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
               "animations": {"turn": {"bones": {"arm": {"rotate": [
                   {"time": 0, "angle": 0)" +
        curve + R"(}, {"time": 1, "angle": 100}]}}}}})";
}

// A fresh skeleton of `data` posed by `animation`, played once, `seconds` in.
engine::Skeleton posedAt(const engine::SkeletonDataPtr& data, const char* animation, float seconds) {
    engine::Skeleton skeleton(data);
    engine::AnimationState state(data);
    state.setAnimation(0, animation, false);
    state.update(seconds);
    state.apply(skeleton);
    return skeleton;
}

float angleAt(const engine::SkeletonDataPtr& data, float seconds) {
    return posedAt(data, "turn", seconds).findBone("arm")->rotation;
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

// Four slots a, b, c, d. "swap" switches b's picture to "b2" at 0.5 and hides
// it at 1; from 0.25 it draws d first and a last (d up 3, a down 3), and
// keys the set-up order back at 0.75.
std::string fourSlots(const std::string& drawOrder) {
    return R"({"bones": [{"name": "root"}],
               "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root", "attachment": "b1"},
                         {"name": "c", "bone": "root"}, {"name": "d", "bone": "root"}],
               "animations": {"swap": {
                 "slots": {"b": {"attachment": [{"time": 1, "name": null}, {"time": 0.5, "name": "b2"}]}},
                 "drawOrder": )" +
        drawOrder + "}}}";
}

constexpr const char* kReorder =
    R"([{"time": 0.25, "offsets": [{"slot": "a", "offset": 3}, {"slot": "d", "offset": -3}]},
                                     {"time": 0.75}])";

TEST(SkeletonTimelines, AttachmentsSwitchAndSlotsReorderFromTheirKeysOn) {
    engine::SkeletonDataPtr data = engine::SkeletonJson::parse(fourSlots(kReorder));
    ASSERT_TRUE(data);
    struct Case {
        float at;
        const char* attachment;
        std::vector<int> order;
    };
    const Case cases[] = {
        {0.1f, "b1", {0, 1, 2, 3}}, // before any key: the set-up pose
        {0.3f, "b1", {3, 1, 2, 0}}, {0.6f, "b2", {3, 1, 2, 0}},
        {0.8f, "b2", {0, 1, 2, 3}}, // a key without offsets is the set-up order
        {1.0f, "", {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        engine::Skeleton skeleton = posedAt(data, "swap", c.at);
        EXPECT_EQ(skeleton.findSlot("b")->attachment, c.attachment) << "at " << c.at;
        EXPECT_EQ(skeleton.drawOrder(), c.order) << "at " << c.at;
    }
    // Another animation (or none) starts again from the set-up pose.
    engine::Skeleton skeleton(data);
    engine::AnimationState state(data);
    state.setAnimation(0, "swap", false);
    state.update(0.6f);
    state.apply(skeleton);
    state.clearTracks();
    state.apply(skeleton);
    EXPECT_EQ(skeleton.findSlot("b")->attachment, "b1");
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2, 3}));
}

// One unweighted mesh "m" of three vertices on slot "s".
std::string deformed(const std::string& deform) {
    return R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
               "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                                                 "vertices": [0, 0, 10, 0, 10, 10]},
                                           "r": {"width": 4, "height": 4}}}},
               "animations": {"bend": {"deform": )" +
        deform + "}}}";
}

TEST(SkeletonTimelines, DeformOffsetsEaseBetweenKeysWhileTheirMeshIsShown) {
    engine::SkeletonDataPtr data = engine::SkeletonJson::parse(deformed(R"({"default": {"s": {"m": [
        {"time": 0, "vertices": [2, 4]}, {"time": 1, "offset": 4, "vertices": [-6, 8]}]}}})"));
    ASSERT_TRUE(data);
    auto offsetsAt = [&](float seconds) { return posedAt(data, "bend", seconds).findSlot("s")->deform; };
    // What a key leaves out is 0: the first key moves vertex 0, the second vertex 2.
    EXPECT_EQ(offsetsAt(0.0f), (std::vector<float>{2, 4, 0, 0, 0, 0}));
    EXPECT_EQ(offsetsAt(0.5f), (std::vector<float>{1, 2, 0, 0, -3, 4}));
    EXPECT_EQ(offsetsAt(2.0f), (std::vector<float>{0, 0, 0, 0, -6, 8}));
    EXPECT_TRUE(engine::Skeleton(data).findSlot("s")->deform.empty()) << "the set-up pose has none";

    const char* malformed[] = {
        R"({"other": {"s": {"m": [{"time": 0}]}}})", // no such skin
        R"({"default": {"s": {"r": [{"time": 0}]}}})", // not a mesh
        R"({"default": {"s": {"m": [{"time": 0, "offset": 4, "vertices": [1, 2, 3]}]}}})", // past its coordinates
        R"({"default": {"s": {"m": [{"time": 0, "offset": -1, "vertices": [1]}]}}})",
        R"({"default": {"s": {"m": [{"time": 0, "vertices": ["x"]}]}}})",
    };
    engine::LogCapture log;
    for (const char* c : malformed) EXPECT_EQ(engine::SkeletonJson::parse(deformed(c)), nullptr) << c;
}

TEST(SkeletonTimelines, AMalformedDrawOrderIsALoadError) {
    const char* cases[] = {
        R"([{"offsets": [{"slot": "d", "offset": -1}, {"slot": "a", "offset": 1}]}])", // out of slot order
        R"([{"offsets": [{"slot": "a", "offset": 4}]}])", // past the last place
        R"([{"offsets": [{"slot": "a", "offset": 1}, {"slot": "b", "offset": 0}]}])", // onto a taken place
        R"([{"offsets": [{"slot": "e", "offset": 1}]}])", // no such slot
        R"({"offsets": []})", // not a list of keys
    };
    engine::LogCapture log;
    for (const char* c : cases) EXPECT_EQ(engine::SkeletonJson::parse(fourSlots(c)), nullptr) << c;
    EXPECT_TRUE(engine::SkeletonJson::parse(fourSlots(kReorder))) << "the well-formed one reads";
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

// Two meshes on a 64x64 page. "flag": four vertices around its bone, which
// sits at (50, 20) turned a quarter; its region is stored turned. "band":
// weighted to two bones, its region trimmed of 8 columns on each side; its
// middle vertex follows each bone by half. "flag2" links to the flag's mesh.
constexpr const char* kMeshes = R"({
  "bones": [{"name": "root"}, {"name": "a", "parent": "root", "x": 50, "y": 20, "rotation": 90},
            {"name": "b", "parent": "root", "x": 100}],
  "slots": [{"name": "flag", "bone": "a", "attachment": "flag"}, {"name": "band", "bone": "root", "attachment": "band"}],
  "skins": [{"name": "default", "attachments": {
    "flag": {
      "flag": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 2, 3, 0],
               "vertices": [-10, -10, 10, -10, 10, 10, -10, 10]},
      "flag2": {"type": "linkedmesh", "parent": "flag", "path": "band"}},
    "band": {"band": {"type": "mesh", "uvs": [0, 1, 0.5, 0, 1, 1], "triangles": [0, 1, 2],
             "vertices": [1, 0, 0, 0, 1,  2, 0, 20, 0, 0.5, 2, -20, 0, 0.5,  1, 2, 0, -10, 1]}}}}],
  "animations": {"shift": {"bones": {"b": {"translate": [{"time": 0, "x": 40, "y": 0}]}}},
                 "bandFirst": {"drawOrder": [{"time": 0, "offsets": [{"slot": "flag", "offset": 1}]}]},
                 "bend": {"deform": {"default": {
                   "flag": {"flag": [{"time": 0, "offset": 2, "vertices": [10, 0]}]},
                   "band": {"band": [{"time": 0, "offset": 6, "vertices": [0, 5]}]}}}}}
})";

constexpr const char* kMeshAtlas = R"(
mesh.png
size: 64,64
format: RGBA8888
filter: Nearest,Nearest
repeat: none
flag
  rotate: true
  xy: 0, 0
  size: 32, 16
  orig: 32, 16
  offset: 0, 0
  index: -1
band
  rotate: false
  xy: 32, 0
  size: 16, 32
  orig: 32, 32
  offset: 8, 0
  index: -1
)";

TEST_F(SkeletonDrawing, MeshesPlaceTheirVerticesByBoneAndWeightAndMapTheirUvsThroughTheRegion) {
    engine::RefPtr<engine::Texture2D> page = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
    page->initEmpty("mesh.png", 64, 64, engine::Texture2D::PixelFormat::RGBA8888);
    engine::TextureCache::getInstance()->addTexture(page.get(), "mesh.png");
    engine::SkeletonDataPtr data = engine::SkeletonJson::parse(kMeshes);
    ASSERT_TRUE(data);
    auto* node = new engine::SkeletonAnimation();
    ASSERT_TRUE(node->initWithData(data, engine::Atlas::parse(kMeshAtlas)));
    node->autorelease();
    node->setName("meshes");
    scene->addChild(node);
    frames(1);
    const engine::DrawCommand* drawn = renderer.findInLastFrame("meshes");
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->vertices().size(), 7u) << "both meshes, one run on one page";
    ASSERT_EQ(drawn->indices().size(), 9u);
    auto v = drawn->vertices();
    auto expectAt = [](const engine::Vertex& got, float x, float y, float u, float vv, const char* what) {
        EXPECT_NEAR(got.position.x, x, 1e-3) << what;
        EXPECT_NEAR(got.position.y, y, 1e-3) << what;
        EXPECT_NEAR(got.u, u, 1e-4) << what;
        EXPECT_NEAR(got.v, vv, 1e-4) << what;
    };
    // The flag turned a quarter about its bone; its picture's bottom-left
    // lies at the turned region's top-left on the page.
    expectAt(v[0], 60, 10, 0, 0, "flag bottom-left");
    expectAt(v[2], 40, 30, 16.0f / 64, 32.0f / 64, "flag top-right");
    // The band: original u 0.5 is the trimmed region's middle (page x 40).
    expectAt(v[4], 0, 0, 24.0f / 64, 32.0f / 64, "band on bone root");
    expectAt(v[5], 50, 0, 40.0f / 64, 0, "band's middle, half on root and half on b");
    expectAt(v[6], 100, -10, 56.0f / 64, 32.0f / 64, "band on bone b");
    EXPECT_EQ(drawn->indices()[6], 4) << "the band's triangle follows the flag's vertices";
    const engine::Rect bounds = node->getSkeletonBounds();
    EXPECT_NEAR(bounds.origin.y, -10, 1e-3) << "a mesh's bounds come from its vertices";
    EXPECT_NEAR(bounds.origin.x + bounds.size.width, 100, 1e-3);

    // Bone b moves 40 to the right: its vertex follows it whole, the shared one by half.
    node->setAnimation(0, "shift", false);
    frames(2);
    v = renderer.findInLastFrame("meshes")->vertices();
    EXPECT_NEAR(v[4].position.x, 0, 1e-3);
    EXPECT_NEAR(v[5].position.x, 70, 1e-3);
    EXPECT_NEAR(v[6].position.x, 140, 1e-3);

    // Drawn in the animation's slot order: the band's three vertices come first.
    node->setAnimation(0, "bandFirst", false);
    frames(2);
    v = renderer.findInLastFrame("meshes")->vertices();
    ASSERT_EQ(v.size(), 7u);
    expectAt(v[0], 0, 0, 24.0f / 64, 32.0f / 64, "band first");
    expectAt(v[3], 60, 10, 0, 0, "then the flag");

    // Deformed: the flag's second vertex 10 further along its turned bone, the band's last weight 5 higher.
    node->setAnimation(0, "bend", false);
    frames(2);
    v = renderer.findInLastFrame("meshes")->vertices();
    expectAt(v[1], 60, 40, 0, 32.0f / 64, "flag vertex 1 deformed");
    expectAt(v[6], 100, -5, 56.0f / 64, 32.0f / 64, "band weight deformed");
    expectAt(v[5], 50, 0, 40.0f / 64, 0, "the rest stays");

    // The linked mesh keeps the flag's geometry and takes the band's picture.
    std::string linkedText = kMeshes;
    linkedText.replace(linkedText.find(R"("attachment": "flag")"), 20, R"("attachment": "flag2")");
    auto* linked = new engine::SkeletonAnimation();
    ASSERT_TRUE(linked->initWithData(engine::SkeletonJson::parse(linkedText), engine::Atlas::parse(kMeshAtlas)));
    linked->autorelease();
    linked->setName("linked");
    scene->addChild(linked);
    frames(1);
    v = renderer.findInLastFrame("linked")->vertices();
    ASSERT_EQ(v.size(), 7u);
    expectAt(v[0], 60, 10, 24.0f / 64, 32.0f / 64, "linked mesh bottom-left, on the band's region");
}

TEST(SkeletonMeshes, AMalformedMeshIsALoadError) {
    auto withMesh = [](const std::string& mesh) {
        return R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
                   "skins": {"default": {"s": {"m": )" +
            mesh + "}}}}";
    };
    struct Case {
        const char* name;
        std::string mesh;
    };
    const Case cases[] = {
        {"a triangle past the vertices",
         R"({"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 3], "vertices": [0, 0, 1, 0, 1, 1]})"},
        {"texture coordinates not in pairs",
         R"({"type": "mesh", "uvs": [0, 0, 1], "triangles": [0, 0, 0], "vertices": [0, 0, 1]})"},
        {"a partial triangle",
         R"({"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1], "vertices": [0, 0, 1, 0, 1, 1]})"},
        {"weighted to a missing bone",
         R"({"type": "mesh", "uvs": [0, 0], "triangles": [], "vertices": [1, 5, 0, 0, 1]})"},
        {"a weighted vertex cut short",
         R"({"type": "mesh", "uvs": [0, 0], "triangles": [], "vertices": [2, 0, 0, 0, 1]})"},
        {"a linked mesh without its parent", R"({"type": "linkedmesh", "parent": "nothing"})"},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(engine::SkeletonJson::parse(withMesh(c.mesh)), nullptr) << c.name;
    }
    EXPECT_TRUE(engine::SkeletonJson::parse(withMesh(
        R"({"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 1, 1]})")))
        << "the well-formed one reads";
}

} // namespace
