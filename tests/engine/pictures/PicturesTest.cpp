/*
 * Follows pictures from disk to the renderer: the texture cache loads them by path, the sprite
 * frame cache cuts atlases described by plists, and sprites turn either source into draw commands.
 * The caches, the file lookup and the director are process-wide singletons, so the fixture resets
 * state around each test and points the file search at the fixture pictures. One test swaps that
 * folder for a temporary copy, because it deletes a file while the frame cache holds its contents.
 * Where a frame is needed, the test steps the director's main loop by hand.
 */
#include "support/ProcessState.h"
#include "support/TempFolder.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/TaskQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/ProgramCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come before the search paths are set, so that it cannot undo them.
        enginetest::resetProcessState();
        engine::FileUtils::getInstance()->setSearchPaths({QM_TESTS_DIR "/engine/pictures/fixtures"});
    }
    void TearDown() override { enginetest::resetProcessState(); }
};

TEST_F(Pictures, TextureSizesComeFromThePictureHeader) {
    struct Case {
        const char* path;
        int w, h;
    };
    const Case cases[] = {{"pic/page.png", 64, 32}, {"pic/small.png", 12, 8}, {"pic/photo.jpg", 30, 20}};
    for (const Case& c : cases) {
        engine::Texture2D* t = engine::TextureCache::getInstance()->addImage(c.path);
        ASSERT_NE(t, nullptr) << c.path;
        EXPECT_EQ(t->getPixelsWide(), c.w) << c.path;
        EXPECT_EQ(t->getPixelsHigh(), c.h) << c.path;
    }
    // This compares pointers, not sizes: adding a path a second time must hand back the very
    // object the cache already holds.
    EXPECT_EQ(engine::TextureCache::getInstance()->addImage("pic/page.png"),
              engine::TextureCache::getInstance()->getTextureForKey("pic/page.png"))
        << "one texture per path";
}

TEST_F(Pictures, MissingOrBrokenPicturesGiveEmptyTexturesAndALogLine) {
    engine::LogCapture log;
    for (const char* path : {"pic/none.png", "pic/broken.png"}) {
        engine::Texture2D* t = engine::TextureCache::getInstance()->addImage(path);
        ASSERT_NE(t, nullptr);
        // A failed load is told by isEmpty() and not by a null pointer, so callers must test for
        // emptiness to notice it.
        EXPECT_TRUE(t->isEmpty());
    }
    EXPECT_TRUE(log.contains("pic/none.png"));
    EXPECT_TRUE(log.contains("pic/broken.png: not a picture"));
    engine::Sprite* s = engine::Sprite::create("pic/none.png");
    ASSERT_NE(s, nullptr) << "a sprite of a missing picture is still a node";
    EXPECT_EQ(s->getContentSize().width, 0.0f);
}

TEST_F(Pictures, AsyncAddCompletesOnTheMainThreadInALaterFrame) {
    auto* director = engine::Director::getInstance();
    engine::Texture2D* got = nullptr;
    engine::TextureCache::getInstance()->addImageAsync("pic/small.png", [&](engine::Texture2D* t) { got = t; });
    // The callback may not run inside addImageAsync itself; it is delivered by a later pass of the
    // main loop. The lambda writes to a local by reference, so it has to fire before this test
    // returns.
    EXPECT_EQ(got, nullptr);
    director->mainLoop();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getPixelsWide(), 12);
}

TEST_F(Pictures, PlistFramesKeepRectRotationOffsetAndOriginalSize) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("pic/page.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("pic/page.plist"));
    engine::SpriteFrame* ok = cache->getSpriteFrameByName("btn_ok.png");
    ASSERT_NE(ok, nullptr);
    // The stored rect is the trimmed 30x20 area, while the original size below is 32x22, so 2
    // units were cut away in each direction.
    EXPECT_EQ(ok->getRect(), engine::Rect(2, 2, 30, 20));
    EXPECT_TRUE(ok->isRotated());
    EXPECT_EQ(ok->getOffset(), engine::Vec2(1, -1));
    EXPECT_EQ(ok->getOriginalSize(), engine::Size(32, 22));
    EXPECT_EQ(ok->getTexture()->getPath(), "pic/page.png");

    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("btn_ok.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), engine::Size(32, 22)) << "the untrimmed size";

    engine::LogCapture log;
    // Unlike Sprite::create with a missing picture, which still gives an empty node, an unknown
    // frame name gives no sprite at all.
    EXPECT_EQ(engine::Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_FALSE(s->setSpriteFrame("nothing.png"));
    EXPECT_EQ(s->getSpriteFrame(), ok) << "a failed change keeps the picture";
    EXPECT_FALSE(cache->addSpriteFramesWithFile("pic/none.plist"));

    // Removal works by the plist's name and takes out the frames that came from it; icon.png is
    // one of them, though no sprite here uses it.
    cache->removeSpriteFramesFromFile("pic/page.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("icon.png"), nullptr);
}

TEST_F(Pictures, AnAtlasIsReadOnceUntilOneOfItsFramesIsRemoved) {
    namespace fs = std::filesystem;
    // The test deletes the plist, so it works on a copy and leaves the shared fixtures alone.
    const fs::path dir = enginetest::testTempFolder("atlas_once");
    fs::create_directories(dir / "pic");
    const fs::path fixtures = QM_TESTS_DIR "/engine/pictures/fixtures/pic";
    // The picture is needed next to the plist because the frames refer to the texture
    // pic/page.png.
    fs::copy_file(fixtures / "page.png", dir / "pic" / "page.png", fs::copy_options::overwrite_existing);
    const fs::path plist = dir / "pic" / "page.plist";
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({dir.string()});
    auto* cache = engine::SpriteFrameCache::getInstance();

    fs::copy_file(fixtures / "page.plist", plist, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(cache->addSpriteFramesWithFile("pic/page.plist"));
    fs::remove(plist);
    // Purging forgets the resolved path, so a second read would have to look for the deleted file
    // and fail. The add that succeeds next can therefore only have used the frames already held.
    files->purgeCachedEntries();
    EXPECT_TRUE(cache->addSpriteFramesWithFile("pic/page.plist")) << "held frames are not read again";
    EXPECT_NE(cache->getSpriteFrameByName("icon.png"), nullptr);

    // One missing frame is enough to make the atlas count as not loaded. The next add goes back to
    // the plist, which is still deleted, and so returns false.
    cache->removeSpriteFrameByName("icon.png");
    {
        engine::LogCapture log;
        EXPECT_FALSE(cache->addSpriteFramesWithFile("pic/page.plist")) << "a removed frame sends the add to the file";
    }
    fs::copy_file(fixtures / "page.plist", plist, fs::copy_options::overwrite_existing);
    // The file is back under the same name, and the purge makes sure that name is resolved afresh.
    files->purgeCachedEntries();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("pic/page.plist"));
    EXPECT_NE(cache->getSpriteFrameByName("icon.png"), nullptr) << "the removed frame comes back";
    fs::remove_all(dir);
}

TEST_F(Pictures, SpritesDrawTheirWorldQuadWithColourAndProgram) {
    auto* director = engine::Director::getInstance();
    engine::HeadlessRenderer renderer;
    director->setRenderer(&renderer);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);

    engine::Sprite* back = engine::Sprite::create("pic/page.png");
    back->setName("back");
    back->setPosition(100, 100);
    engine::Sprite* front = engine::Sprite::create("pic/small.png");
    front->setName("front");
    front->setAnchorPoint(engine::Vec2(0, 0));
    front->setPosition(10, 20);
    front->setScale(2.0f);
    front->setOpacity(128);
    front->setProgram(
        engine::ProgramCache::getInstance()->getProgram(engine::ProgramCache::kPositionTextureColorNoMVP));
    // The front sprite is added first but with the higher z, so the expected order can only come
    // from sorting by z, not from the order of adding.
    scene->addChild(front, 1);
    scene->addChild(back, 0);

    director->mainLoop();
    ASSERT_EQ(renderer.lastFrame().size(), 2u);
    EXPECT_EQ(renderer.lastFrame()[0].nodeName, "back") << "lower z first";
    const engine::DrawCommand& f = renderer.lastFrame()[1];
    EXPECT_EQ(f.texture, "pic/small.png");
    EXPECT_EQ(f.quad[0], engine::Vec2(10, 20));
    // The 12x8 picture scaled by 2 covers 24x16. With its anchor at the lower corner on (10, 20),
    // the opposite corner is (10 + 24, 20 + 16) = (34, 36).
    EXPECT_EQ(f.quad[2], engine::Vec2(34, 36));
    EXPECT_EQ(f.opacity, 128);
    ASSERT_NE(f.program, nullptr);
    EXPECT_EQ(f.program->getName(), engine::ProgramCache::kPositionTextureColorNoMVP);
    const engine::DrawCommand& b = renderer.lastFrame()[0];
    // The 64x32 picture keeps its default anchor, so its corner lies half a size from the
    // position: (100 - 32, 100 - 16) = (68, 84).
    EXPECT_EQ(b.quad[0], engine::Vec2(68, 84)) << "anchored at its centre";
    EXPECT_EQ(b.program, nullptr) << "the standard program";
    // The renderer is a local object handed over by address, so the director must let go of it
    // before the test returns.
    director->setRenderer(nullptr);
}

} // namespace
