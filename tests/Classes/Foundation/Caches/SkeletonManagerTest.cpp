/*
 * Runs the skeleton cache against real files in a temporary folder. The fixture writes the
 * skeletons, atlases and role table first, then starts the scene and loads the table, and only
 * then do the tests ask for animations. Sharing is proved by comparing data and atlas pointers,
 * and caching by deleting a file or naming a wrong atlas after the first load. The parameterised
 * suite covers the ways a load can fail, and the last test shows that a failure is not remembered.
 */
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/base/Log.h"
#include "support/SceneFixture.h"
#include "support/SkeletonText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Both role skeletons are written with this same text, so when the cache gives them different data
// it is the path that separates them, not the content.
const char* kSkeleton = R"({
  "skeleton": { "spine": "3.8.99", "width": 80, "height": 120 },
  "bones": [ { "name": "root" }, { "name": "b_fire", "parent": "root", "x": 30, "y": 60 } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" } ],
  "skins": [ { "name": "default", "attachments": { "body": { "body": { "width": 80, "height": 120 } } } } ],
  "animations": { "idle": { "bones": { "b_fire": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 30 } ] } } } }
})";

// Goes into hero_a.atlas and other.atlas alike. makeFolder writes no hero.png, so the atlases are
// loaded here without their picture on disk.
const std::string kAtlas = enginetest::skeletonAtlasText("hero.png", 128, 128, 80, 120);

// The table gives bare file names; the folder spine/role/ is added by the code under test. Row
// 1003 is valid, but makeFolder never writes its missing.json.
const char* kRoles = R"([
{"id":1001,"jsonFile":"hero_a.json","atlasFile":"hero_a.atlas","pngFile":"hero.png","scale":1.5,"flipX":1},
{"id":1002,"jsonFile":"hero_b.json","atlasFile":"hero_a.atlas","pngFile":"hero.png","scale":0.8,"flipX":0},
{"id":1003,"jsonFile":"missing.json","atlasFile":"hero_a.atlas","pngFile":"hero.png","scale":1,"flipX":0}
])";

// A throw-away asset folder with two role skeletons sharing one atlas, a
// second atlas, a broken skeleton and the role table.
class Skeletons : public enginetest::SceneFixture {
protected:
    // makeFolder runs while the base class argument is evaluated, so the files are there before
    // the scene fixture starts. It has to be static because no Skeletons object exists yet at that
    // point.
    Skeletons() : SceneFixture({makeFolder()}) {}
    // Removed in the destructor and not in a TearDown, so the files last through the whole test
    // and its tear-down.
    ~Skeletons() override { fs::remove_all(folder()); }

    void SetUp() override {
        SceneFixture::SetUp();
        // Needs the scene fixture's SetUp to have run. Role 1001 and its neighbours are unknown
        // until this table is read, and the ASSERT stops the test from going on without it.
        ASSERT_TRUE(QMDataManager::getInstance()->m_RoleAniInfo->ReadInfoFromJsonFile("data/SD_RoleAni.json"));
    }

    // The process id keeps test programs that run side by side out of each other's files. Tests
    // within one process share the name, which is why makeFolder starts by clearing it.
    static fs::path folder() { return fs::temp_directory_path() / ("qm_skeletons_" + std::to_string(::getpid())); }
    static void write(const std::string& name, const std::string& text) {
        fs::create_directories((folder() / name).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk when write returns.
        std::ofstream(folder() / name) << text;
    }
    static std::string makeFolder() {
        fs::remove_all(folder());
        write("spine/role/hero_a.json", kSkeleton);
        write("spine/role/hero_b.json", kSkeleton);
        write("spine/role/hero_a.atlas", kAtlas);
        write("spine/role/other.atlas", kAtlas);
        // Cut off in the middle of a value: the file exists and can be read, but parsing it must
        // fail.
        write("spine/fx/broken.json", "{ \"bones\": [ { \"name\": ");
        write("data/SD_RoleAni.json", kRoles);
        return folder().string() + "/";
    }

    static SkeletonManager* cache() { return SkeletonManager::getInstance(); }
};

TEST_F(Skeletons, OneSkeletonIsLoadedOnceAndKeepsTheAtlasItWasFirstLoadedWith) {
    engine::SkeletonAnimation* first = cache()->createAnimation("spine/role/hero_a.json", "spine/role/hero_a.atlas");
    ASSERT_NE(first, nullptr);
    // Later calls must not read the files again.
    fs::remove(folder() / "spine/role/hero_a.json");
    // Names an atlas that does exist, yet atlasCount stays at 1 below: once a skeleton path is
    // cached, the atlas argument is not looked at.
    engine::SkeletonAnimation* second = cache()->createAnimation("spine/role/hero_a.json", "spine/role/other.atlas");
    ASSERT_NE(second, nullptr);

    EXPECT_NE(first, second);
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    EXPECT_EQ(second->getAtlas(), first->getAtlas());
    EXPECT_EQ(cache()->atlasCount(), 1u);
    EXPECT_EQ(cache()->skeletonCount(), 1u);
    // No file anything.atlas exists. The call still succeeds because the skeleton path alone finds
    // the entry.
    EXPECT_EQ(cache()->addSkeletonData("spine/role/hero_a.json", "anything.atlas"), first->getSkeletonData());
    // The animation comes back auto-released, so a caller that wants it beyond the frame must
    // retain it or add it to a parent.
    EXPECT_TRUE(engine::AutoreleasePool::instance().contains(second));
    EXPECT_NE(second->findAnimation("idle"), nullptr);
}

TEST_F(Skeletons, PreloadedDataIsWhatLaterAnimationsUseAndAnAtlasIsSharedBetweenSkeletons) {
    engine::SkeletonDataPtr a = cache()->addSkeletonData("spine/role/hero_a.json", "spine/role/hero_a.atlas");
    engine::SkeletonDataPtr b = cache()->addSkeletonData("spine/role/hero_b.json", "spine/role/hero_a.atlas");
    ASSERT_TRUE(a && b);
    // Equal text under two paths gives two entries, while the one atlas path they name gives a
    // single shared atlas.
    EXPECT_NE(a, b);
    EXPECT_EQ(cache()->atlasCount(), 1u);
    EXPECT_EQ(cache()->atlasOf("spine/role/hero_a.json"), cache()->atlasOf("spine/role/hero_b.json"));
    // The preloaded entry is found by its skeleton path, so the missing x.atlas does no harm.
    EXPECT_EQ(cache()->createAnimation("spine/role/hero_b.json", "x.atlas")->getSkeletonData(), b);
}

TEST_F(Skeletons, ARoleAnimationTakesItsFilesScaleAndFlipFromTheRoleTable) {
    engine::SkeletonAnimation* hero = cache()->createRoleAnimation(1001);
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(hero->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(hero->getScaleY(), 1.5f);
    EXPECT_TRUE(hero->getFlipX());
    // Looking the data up by full path gives the same pointer, which shows that the role call
    // loaded hero_a.json from spine/role/ and went through the same cache.
    EXPECT_EQ(hero->getSkeletonData(), cache()->addSkeletonData("spine/role/hero_a.json", ""));

    engine::SkeletonAnimation* other = cache()->createRoleAnimation(1002);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->getFlipX());
    // Row 1002 has scale 0.8 and flipX 0, the opposite of row 1001, so neither value can be a
    // constant or left over from the first role.
    EXPECT_FLOAT_EQ(other->getScaleX(), 0.8f);
}

struct Failure {
    const char* what;
    int role; // 0: load the files below instead
    const char* json;
    const char* atlas;
};

class SkeletonFailures : public Skeletons, public ::testing::WithParamInterface<Failure> {};

// The log is captured before the load so that its line is caught. Only the skeleton count is
// checked: an atlas that loaded well before its skeleton failed may stay cached.
TEST_P(SkeletonFailures, GiveNullWithALogLineAndCacheNothing) {
    engine::LogCapture log;
    const Failure& f = GetParam();
    // A role other than 0 goes through the role table; otherwise the two paths of the row are
    // loaded directly.
    engine::SkeletonAnimation* animation =
        f.role ? cache()->createRoleAnimation(f.role) : cache()->createAnimation(f.json, f.atlas);
    EXPECT_EQ(animation, nullptr);
    EXPECT_TRUE(log.contains("skeletons:"));
    EXPECT_EQ(cache()->skeletonCount(), 0u);
}

// The two role rows fail at different steps: 4242 is not in the table, while 1003 is found there
// and fails on its file. The text in what becomes part of the test name, so it must be unique and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Skeletons, SkeletonFailures,
    ::testing::Values(Failure{"UnknownRole", 4242, "", ""}, Failure{"RoleWithoutItsFile", 1003, "", ""},
                      Failure{"MissingSkeleton", 0, "spine/role/nothing.json", "spine/role/hero_a.atlas"},
                      Failure{"MissingAtlas", 0, "spine/role/hero_a.json", "spine/role/nothing.atlas"},
                      Failure{"BrokenSkeleton", 0, "spine/fx/broken.json", "spine/role/hero_a.atlas"},
                      Failure{"UnsafePath", 0, "../hero_a.json", "spine/role/hero_a.atlas"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Skeletons, AFileThatFailedIsTriedAgainOnTheNextCall) {
    // Neither file exists yet. If the cache stored the null result, the same call would still fail
    // after the two writes below.
    EXPECT_EQ(cache()->createAnimation("spine/role/late.json", "spine/role/late.atlas"), nullptr);
    write("spine/role/late.json", kSkeleton);
    write("spine/role/late.atlas", kAtlas);
    EXPECT_NE(cache()->createAnimation("spine/role/late.json", "spine/role/late.atlas"), nullptr);
}

} // namespace
