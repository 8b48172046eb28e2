/*
 * Checks what the skeleton and atlas loaders make of their input, without a scene or a renderer.
 * Well-formed fixture files are read into data whose fields are compared one by one, and a
 * skeleton posed from that data is checked for world positions and bounds. Malformed text goes
 * straight to the parsers, which must answer with null and a log message instead of partial data.
 * Tests that read files use the fixture for its search path; the others need no set-up.
 */
#include "support/ProcessState.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

namespace {

// The search paths live on the shared FileUtils instance, so process state is reset on both sides
// of a test. The paths are set after the first reset, and the second keeps them from reaching the
// next test.
class SkeletonFiles : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::resetProcessState();
        engine::FileUtils::getInstance()->setSearchPaths({QM_TESTS_DIR "/engine/skeleton/fixtures"});
    }
    void TearDown() override { enginetest::resetProcessState(); }
};

TEST_F(SkeletonFiles, ReadsBonesSlotsSkinsEventsAndDurations) {
    // Loading at 0.5 halves lengths and leaves angles alone: a bone 50 from its parent is read as
    // 25, while its rotation stays 90.
    auto data = engine::SkeletonJson::load("spine/hero.json", 0.5f);
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->width, 60.0f) << "the load scale applies to the header size";
    ASSERT_EQ(data->bones.size(), 4u);
    // Parents are indices into the same bones array, so reordering the bones in the fixture
    // changes this number as well as the subscripts.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[2].x, 25.0f);
    EXPECT_FLOAT_EQ(data->bones[2].rotation, 90.0f) << "rotations are not scaled";
    EXPECT_EQ(data->slots[1].color, (engine::SkeletonColor{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));

    // The argument is a slot index. Slot 1 exists but shows nothing in the set-up pose, which
    // gives null, so callers have to check the result.
    const engine::AttachmentData* body = data->setupAttachment(0);
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->height, 80.0f);
    EXPECT_EQ(data->setupAttachment(1), nullptr) << "a slot without a set-up attachment";

    ASSERT_NE(data->findAnimation("atk"), nullptr);
    EXPECT_FLOAT_EQ(data->findAnimation("atk")->duration, 1.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("idle")->duration, 2.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("birth")->duration, 0.5f) << "timelines that are not applied still count";
    EXPECT_EQ(data->findAnimation("run"), nullptr);

    const auto& events = data->findAnimation("atk")->events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].intValue, 7) << "defaults come from the event's definition";
    EXPECT_EQ(events[1].intValue, 9) << "a key may override them";
    EXPECT_EQ(events[2].stringValue, "hit");
}

TEST_F(SkeletonFiles, SetupPoseWorldPositionsUnderFlip) {
    auto data = engine::SkeletonJson::load("spine/hero.json");
    ASSERT_TRUE(data);
    engine::Skeleton skeleton(data);
    engine::Bone* fire = skeleton.findBone("b_fire");
    ASSERT_NE(fire, nullptr);
    // World values are ready straight after construction; only later changes need
    // updateWorldTransform.
    EXPECT_FLOAT_EQ(fire->worldX, 50.0f);
    EXPECT_FLOAT_EQ(fire->worldY, 100.0f);
    EXPECT_NEAR(fire->worldRotation(), 90.0f, 1e-4);

    skeleton.setFlipX(true);
    skeleton.setPosition(10.0f, 5.0f);
    // Flip and position reach the bones only through this call. The mirror comes first and the
    // move second: -50 + 10 = -40 across, and 100 + 5 = 105 up.
    skeleton.updateWorldTransform();
    EXPECT_FLOAT_EQ(fire->worldX, -40.0f);
    EXPECT_FLOAT_EQ(fire->worldY, 105.0f);
    EXPECT_FLOAT_EQ(skeleton.findBone("b_head")->worldX, 10.0f);

    float x, y, w, h;
    skeleton.setFlipX(false);
    // Undo the flip and the move and pose again, or the bounds would be those of the mirrored,
    // shifted skeleton.
    skeleton.setPosition(0, 0);
    skeleton.updateWorldTransform();
    skeleton.getBounds(x, y, w, h);
    // The body's 100 x 160 box is centred on its bone at (0, 100), so it starts at 0 - 50 across
    // and 100 - 80 = 20 up.
    EXPECT_NEAR(x, -50.0f, 1e-4);
    EXPECT_NEAR(y, 20.0f, 1e-4);
    EXPECT_NEAR(w, 100.0f, 1e-4);
    EXPECT_NEAR(h, 160.0f, 1e-4);
}

TEST(SkeletonJson, MalformedFilesAreLoggedAndNull) {
    struct Case {
        const char* name;
        const char* json;
        const char* logged;
    };
    const Case cases[] = {
        {"not json", "{\"bones\": [", "not JSON"},
        {"top level", "[1, 2]", "top level"},
        {"bones type", "{\"bones\": {}}", "not an array"},
        {"unknown parent", "{\"bones\": [{\"name\": \"a\", \"parent\": \"zz\"}]}", "unknown bone \"zz\""},
        {"slot bone", "{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"b\"}]}",
         "unknown bone \"b\""},
        {"bad number", "{\"bones\": [{\"name\": \"a\", \"x\": \"far\"}]}", "\"x\" is not a number"},
        {"bad colour",
         "{\"bones\": [{\"name\": \"a\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"a\", \"color\": \"red\"}]}",
         "bad colour"},
        {"unknown event", "{\"animations\": {\"a\": {\"events\": [{\"time\": 1, \"name\": \"e\"}]}}}",
         "unknown event \"e\""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a message logged by an earlier one can not
        // satisfy this check.
        engine::LogCapture log;
        EXPECT_EQ(engine::SkeletonJson::parse(c.json, 1.0f, c.name), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
    }
}

TEST_F(SkeletonFiles, MissingFileAndUnsafePathAreLoggedAndNull) {
    engine::LogCapture log;
    EXPECT_EQ(engine::SkeletonJson::load("spine/none.json"), nullptr);
    EXPECT_EQ(engine::SkeletonJson::load("../skeleton/fixtures/spine/hero.json"), nullptr);
    EXPECT_EQ(engine::Atlas::load("/etc/passwd"), nullptr);
    EXPECT_TRUE(log.contains("can not read"));
}

TEST_F(SkeletonFiles, AtlasPagesAndRegionsInBothLayouts) {
    auto atlas = engine::Atlas::load("spine/hero.atlas");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->pages()[0].name, "hero.png");
    EXPECT_EQ(atlas->pages()[0].width, 256);
    EXPECT_EQ(atlas->pages()[1].magFilter, "Nearest");

    const engine::AtlasRegion* body = atlas->findRegion("body");
    ASSERT_NE(body, nullptr);
    // The page is an index into pages(), while findRegion searches by name across all of them.
    EXPECT_EQ(body->page, 0);
    EXPECT_EQ(body->rotate, 90);
    // Sizes are those of the upright picture, even though the region is stored turned: 100 wide
    // here, trimmed from an original 104.
    EXPECT_EQ(body->width, 100);
    EXPECT_EQ(body->originalWidth, 104);
    EXPECT_EQ(body->offsetY, 2);

    const engine::AtlasRegion* spark = atlas->findRegion("spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->page, 1);
    EXPECT_EQ(spark->x, 1);
    EXPECT_EQ(spark->height, 40);
    EXPECT_EQ(spark->originalHeight, 42);
    EXPECT_EQ(spark->rotate, 90);
    EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

TEST(Atlas, MalformedAtlasIsLoggedAndNull) {
    engine::LogCapture log;
    EXPECT_EQ(engine::Atlas::parse("", "empty"), nullptr);
    EXPECT_EQ(engine::Atlas::parse("page.png\nsize: wide,2\n", "bad size"), nullptr);
    // A position needs two numbers, so a lone 1 rejects the whole atlas, not just its region.
    EXPECT_EQ(engine::Atlas::parse("page.png\nsize: 2,2\nr\n  xy: 1\n", "bad xy"), nullptr);
    EXPECT_TRUE(log.contains("bad size"));
    EXPECT_TRUE(log.contains("bad xy"));
    EXPECT_TRUE(log.contains("no pages"));
}

} // namespace
