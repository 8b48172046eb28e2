// Tile layers drawn from their tilesets: where each tile lands, which part of
// the picture it shows (margin, spacing, flips), the layers' visibility and
// opacity, and tileset pictures that can not be used.

#include "engine/base/Log.h"
#include "engine/scene/TextureCache.h"
#include "engine/tilemap/TileLayerNode.h"
#include "engine/tilemap/TileMapNode.h"

#include "support/GLFixture.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;

// Three cells by two, 10x10 each; a tileset of two 8x8 tiles side by side in a
// 20x10 picture with a 1 pixel margin and 2 pixels between them. Row 0 is
// the top: tile 1, nothing, tile 2 flipped horizontally; row 1: nothing,
// tile 2, tile 1 flipped diagonally. Then a hidden layer and a half-opaque one.
std::string mapText(const std::string& image) {
    // A flip is a flag bit or-ed onto the tile's GID, so the CSV holds one large decimal number
    // for tile and flip together. The layer has to split it again: the test below reads plain 2
    // back from this cell.
    const std::string flipH = std::to_string(2u | TMXMap::kFlipHorizontal);
    const std::string flipD = std::to_string(1u | TMXMap::kFlipDiagonal);
    return R"(<?xml version="1.0"?>
<map version="1.0" orientation="orthogonal" width="3" height="2" tilewidth="10" tileheight="10">
 <tileset firstgid="1" name="marks" tilewidth="8" tileheight="8" tilecount="2" columns="2" margin="1" spacing="2">
  <image source=")" +
        image + R"(" width="20" height="10"/>
 </tileset>
 <layer name="ground" width="3" height="2"><data encoding="csv">1,0,)" +
        flipH + ",\n0,2," + flipD + R"(</data></layer>
 <layer name="hidden" width="3" height="2" visible="0"><data encoding="csv">1,1,1,1,1,1</data></layer>
 <layer name="mist" width="3" height="2" opacity="0.5"><data encoding="csv">0,0,0,0,0,1</data></layer>
</map>)";
}

class TileMapDrawing : public enginetest::SceneFixture {
protected:
    TileMapDrawing() : SceneFixture({QM_ASSETS_DIR}) {}

    // Puts a blank 20x10 texture into the cache under the path that the folder and image name
    // should resolve to, so the layers find their picture there by name. With "marks.png" and the
    // default folder that path is "tile/test/marks.png". Returns null when no node could be made,
    // which callers have to assert on.
    TileMapNode* mapWith(const std::string& image, const std::string& folder = "tile/test/") {
        RefPtr<Texture2D> picture = RefPtr<Texture2D>::adopt(new Texture2D());
        picture->initEmpty("tile/test/marks.png", 20, 10, Texture2D::PixelFormat::RGBA8888);
        TextureCache::getInstance()->addTexture(picture.get(), "tile/test/marks.png");
        TileMapNode* map = TileMapNode::createWithMap(TMXMap::parse(mapText(image)), folder);
        if (map) scene->addChild(map);
        return map;
    }
};

TEST_F(TileMapDrawing, TilesLandInTheirCellsAndShowTheirPartOfTheTileset) {
    TileMapNode* map = mapWith("marks.png");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize(), Size(30, 20));
    ASSERT_NE(map->getLayer("ground"), nullptr);
    // Column 2, row 0 counted from the top; the horizontal flip flag is no longer part of the
    // number.
    EXPECT_EQ(map->getLayer("ground")->getTileGIDAt(2, 0), 2u);
    frames(1);
    const DrawCommand* ground = drawn("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->kind, "tiles");
    EXPECT_EQ(ground->texture, "tile/test/marks.png");
    const auto v = ground->vertices();
    // Each of the four filled cells gives 4 vertices and 6 indices, so 16 and 24; the two empty
    // cells add nothing.
    ASSERT_EQ(v.size(), 16u) << "four tiles";
    ASSERT_EQ(ground->indices().size(), 24u);
    // A vertex number is four times the tile's place among the filled cells plus its corner: 0
    // bottom-left, 1 bottom-right, 2 top-right, 3 top-left. So 13 is the fourth tile's
    // bottom-right. Positions count y upwards, which puts row 0 at y 10, and an 8x8 tile sits in
    // the lower left of its cell: tile 1 reaches from (0, 10) to (8, 18). Texture v counts down
    // from the picture's top. Tile 2 starts at 1 + 8 + 2 = 11 pixels, hence u 11/20.
    struct Corner {
        const char* what;
        size_t vertex;
        float x, y, u, v;
    };
    // Tile 1's picture spans x 1..9, tile 2's 11..19, both y 1..9 (from the top).
    const Corner corners[] = {
        {"tile 1 at the top left: bottom-left", 0, 0, 10, 1 / 20.0f, 9 / 10.0f},
        {"tile 1 at the top left: top-right", 2, 8, 18, 9 / 20.0f, 1 / 10.0f},
        {"tile 2 flipped: its bottom-left shows the picture's right", 4, 20, 10, 19 / 20.0f, 9 / 10.0f},
        {"tile 2 flipped: top-right", 6, 28, 18, 11 / 20.0f, 1 / 10.0f},
        {"tile 2 in the bottom row", 8, 10, 0, 11 / 20.0f, 9 / 10.0f},
        {"tile 1 flipped diagonally: bottom-left shows the top-right", 12, 20, 0, 9 / 20.0f, 1 / 10.0f},
        {"tile 1 flipped diagonally: bottom-right shows the bottom-right", 13, 28, 0, 9 / 20.0f, 9 / 10.0f},
        {"tile 1 flipped diagonally: top-left shows the top-left", 15, 20, 8, 1 / 20.0f, 1 / 10.0f},
    };
    for (const Corner& c : corners) {
        EXPECT_NEAR(v[c.vertex].position.x, c.x, 1e-4) << c.what;
        EXPECT_NEAR(v[c.vertex].position.y, c.y, 1e-4) << c.what;
        EXPECT_NEAR(v[c.vertex].u, c.u, 1e-5) << c.what;
        EXPECT_NEAR(v[c.vertex].v, c.v, 1e-5) << c.what;
    }
    EXPECT_EQ(drawn("hidden"), nullptr) << "a hidden layer draws nothing";
    const DrawCommand* mist = drawn("mist");
    ASSERT_NE(mist, nullptr);
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(mist->vertices()[0].color.a, 128) << "the layer's opacity";
    // The layer's single tile is in the last cell, column 2 of the bottom row, so vertex 0 is
    // already that tile's bottom-left corner.
    EXPECT_EQ(mist->vertices()[0].position, Vec2(20, 0));
}

// Image names are joined to "tile/test/" and then resolved. One step up and back into "test" still
// ends at the cached picture; three steps up from a folder two levels deep leave the tree, and an
// absolute path is outside it from the start. The map node is made in each case, and a refused
// picture shows as a missing draw command and a log message.
TEST_F(TileMapDrawing, ATilesetPictureOutsideTheAssetTreeIsRefused) {
    struct Case {
        const char* image;
        bool draws;
    };
    const Case cases[] = {{"../test/marks.png", true}, {"../../../etc/passwd", false}, {"/etc/passwd", false}};
    for (const Case& c : cases) {
        // The map of the case before must go first, or its "ground" layer would still be drawn and
        // be found in a case that expects none.
        scene->removeAllChildren();
        LogCapture log;
        ASSERT_NE(mapWith(c.image), nullptr) << c.image;
        frames(1);
        EXPECT_EQ(drawn("ground") != nullptr, c.draws) << c.image;
        EXPECT_EQ(log.contains("names no usable picture"), !c.draws) << c.image;
    }
}

TEST_F(TileMapDrawing, TheGamesMapsLoadAsNodes) {
    LogCapture log;
    TileMapNode* map = TileMapNode::create("tile/group/group_1.tmx");
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    frames(1);
    ASSERT_NE(map->getLayer("layer"), nullptr);
    EXPECT_EQ(map->getLayer("layer")->getTileGIDAt(13, 2), 1u);
    // The tile is asked for by its row from the top, but its position counts from the bottom: row
    // 2 comes out 7 tiles of 40 up.
    EXPECT_EQ(map->getLayer("layer")->getPositionAt(13, 2), Vec2(13 * 40, 7 * 40));
    EXPECT_EQ(TileMapNode::create("tile/group/none.tmx"), nullptr);
}

using enginetest::near;
constexpr uint32_t kRed = 0xFF0000FF, kBlue = 0x0000FFFF, kBlack = 0x000000FF;

// Reads rendered pixels back, where the tests above look at draw commands.
class TileMapPixels : public enginetest::GLFixture {
protected:
    TileMapPixels() : GLFixture({QM_ASSETS_DIR}) {}
};

TEST_F(TileMapPixels, TheLayerShowsEachTilesPictureInItsCell) {
    // Two 10x10 tiles, red and blue, each with a white pixel column on its left.
    Texture2D* picture = GLFixture::picture(20, 10, [](int x, int) -> uint32_t {
        if (x % 10 == 0) return 0xFFFFFFFF;
        return x < 10 ? kRed : kBlue;
    });
    // Sampling the nearest texel keeps the one pixel wide column from blending with its
    // neighbours.
    picture->setAliasTexParameters();
    TextureCache::getInstance()->addTexture(picture, "tile/test/two.png");
    const std::string text = R"(<?xml version="1.0"?>
<map version="1.0" orientation="orthogonal" width="3" height="2" tilewidth="10" tileheight="10">
 <tileset firstgid="1" name="two" tilewidth="10" tileheight="10" tilecount="2" columns="2">
  <image source="two.png" width="20" height="10"/>
 </tileset>
 <layer name="ground" width="3" height="2"><data encoding="csv">1,0,2,0,)" +
        std::to_string(1u | TMXMap::kFlipHorizontal) + R"(,0</data></layer>
</map>)";
    TileMapNode* map = TileMapNode::createWithMap(TMXMap::parse(text), "tile/test/");
    ASSERT_NE(map, nullptr);
    // The cells now begin at x 50, 60 and 70, the bottom row at y 40 and the top row at y 50, so
    // (55, 55) is the middle of the top left cell.
    map->setPosition(50, 40);
    scene->addChild(map);
    const Image img = frame();
    EXPECT_TRUE(near(at(img, 55, 55), kRed)) << "tile 1, top row, left cell";
    EXPECT_TRUE(near(at(img, 75, 55), kBlue)) << "tile 2, top row, right cell";
    EXPECT_TRUE(near(at(img, 65, 55), kBlack)) << "an empty cell";
    EXPECT_TRUE(near(at(img, 65, 45), kRed)) << "tile 1 flipped in the bottom row";
    // The flipped tile covers x 60 to 70, so its source column 0 lands on pixel 69 and its source
    // column 9 on pixel 60.
    EXPECT_TRUE(near(at(img, 69, 45), 0xFFFFFFFF)) << "its white column on the right";
    EXPECT_TRUE(near(at(img, 60, 45), kRed));
    EXPECT_TRUE(near(at(img, 55, 45), kBlack));
}

} // namespace
