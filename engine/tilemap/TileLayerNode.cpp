/*
 * Turns one layer of a shared map into textured quads and submits them for drawing. Initialising
 * stores the map, the layer index and the picture folder, and takes size, visibility and opacity
 * from the layer. The first draw calls build, which finds each cell's tileset, loads its picture
 * and collects quads into runs_ in the node's own space. Every draw then applies the current
 * transform and colour to a copy in frame_, so moving or fading the node needs no rebuild. The
 * runs are not built again afterwards.
 */
#include "engine/tilemap/TileLayerNode.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// `name` taken from `folder`, with "." and ".." segments folded away; empty
// when the result would leave the asset tree or is not a safe path.
std::string pictureBeside(const std::string& folder, const std::string& name) {
    std::vector<std::string> parts;
    // Adds the segments of one path to parts, and returns false once ".." would climb above the
    // root, even if later segments would lead back in. Empty segments are skipped, so a folder
    // ending in '/' is fine. With folder "maps/" and name "../tiles/a.png", "maps" is pushed and
    // popped again, which leaves "tiles/a.png".
    auto push = [&parts](const std::string& path) {
        size_t at = 0;
        while (at <= path.size()) {
            const size_t slash = std::min(path.find('/', at), path.size());
            const std::string part = path.substr(at, slash - at);
            at = slash + 1;
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (parts.empty()) return false;
                parts.pop_back();
            } else {
                parts.push_back(part);
            }
        }
        return true;
    };
    // A leading '/' has to be refused here, because push would skip the empty first segment and
    // treat the name as relative.
    if (name.empty() || name.front() == '/' || !push(folder) || !push(name)) return {};
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
    return FileUtils::isSafeRelativePath(joined) ? joined : std::string();
}

// The tileset a tile id belongs to: the last one starting at or before it.
const TMXTileset* tilesetOf(const TMXMap& map, uint32_t gid) {
    const TMXTileset* found = nullptr;
    for (const TMXTileset& ts : map.tilesets()) {
        // The tilesets may stand in any order, since the highest fitting start wins: with starts 1
        // and 101, id 150 belongs to the second. The test for at least 1 comes before the cast,
        // which would turn a negative start into a huge number.
        if (ts.firstGid >= 1 && static_cast<uint32_t>(ts.firstGid) <= gid &&
            (!found || ts.firstGid > found->firstGid)) {
            found = &ts;
        }
    }
    return found;
}

} // namespace

TileLayerNode* TileLayerNode::create(std::shared_ptr<const TMXMap> map, size_t layer, const std::string& folder) {
    if (!map || layer >= map->layers().size()) return nullptr;
    return makeAutoreleased<TileLayerNode>(&TileLayerNode::initWithLayer, std::move(map), layer, folder);
}

bool TileLayerNode::initWithLayer(std::shared_ptr<const TMXMap> map, size_t layer, const std::string& folder) {
    // The index is checked before it is stored because getLayerData uses it without a check.
    if (!Node::init() || !map || layer >= map->layers().size()) return false;
    map_ = std::move(map);
    layer_ = layer;
    folder_ = folder;
    setAnchorPoint(Vec2(0, 0)); // placed by its bottom-left corner, as the map file counts
    const TMXLayer& data = getLayerData();
    setName(data.name);
    setContentSize(
        Size(static_cast<float>(data.width * map_->tileWidth()), static_cast<float>(data.height * map_->tileHeight())));
    setVisible(data.visible);
    // Clamped first so that the result fits a byte; 0.5 becomes 127.5 and rounds to 128.
    setOpacity(static_cast<uint8_t>(std::lround(std::clamp(data.opacity, 0.0f, 1.0f) * 255.0f)));
    return true;
}

// Rows count down from the top while y grows upwards. In a layer of 10 rows with cells 32 high,
// row 0 lies at y 288 and row 9 at 0.
Vec2 TileLayerNode::getPositionAt(int column, int row) const {
    const TMXLayer& data = getLayerData();
    return Vec2(static_cast<float>(column * map_->tileWidth()),
                static_cast<float>((data.height - 1 - row) * map_->tileHeight()));
}

void TileLayerNode::build() {
    // Set even if no picture can be loaded, so a failed layer is not tried again on every frame.
    built_ = true;
    runs_.clear();
    const TMXLayer& data = getLayerData();
    // Pictures by tileset, looked up once; null for a tileset that cannot draw.
    std::vector<RefPtr<Texture2D>> pictures(map_->tilesets().size());
    std::vector<bool> looked(map_->tilesets().size(), false);
    const Color4B white(255, 255, 255, 255);
    for (int row = 0; row < data.height; ++row) {
        for (int column = 0; column < data.width; ++column) {
            const uint32_t raw = data.rawGidAt(column, row);
            // The flip bits sit in the same number as the id and must be masked off before the
            // tileset lookup; raw keeps them for the corners below.
            const uint32_t gid = raw & ~TMXMap::kFlipMask;
            if (gid == 0) continue;
            const TMXTileset* ts = tilesetOf(*map_, gid);
            if (!ts || ts->tileWidth <= 0 || ts->tileHeight <= 0) continue;
            // ts points into the map's own tileset array, so the distance from its start is the
            // index.
            const size_t index = static_cast<size_t>(ts - map_->tilesets().data());
            // Tells a tileset not tried yet from one that failed, which is also null in pictures;
            // this way an unusable name is logged once, not for every tile.
            if (!looked[index]) {
                looked[index] = true;
                const std::string path = pictureBeside(folder_, ts->image);
                if (path.empty()) {
                    logError("tile layer \"%s\": tileset \"%s\" names no usable picture (\"%s\")", data.name.c_str(),
                             ts->name.c_str(), ts->image.c_str());
                } else {
                    pictures[index] = TextureCache::getInstance()->addImage(path);
                }
            }
            Texture2D* picture = pictures[index].get();
            if (!picture) continue;
            // A picture without pixels has no size of its own, so the size written in the map file
            // stands in for it.
            const int imageW = picture->isEmpty() ? ts->imageWidth : picture->getPixelsWide();
            const int imageH = picture->isEmpty() ? ts->imageHeight : picture->getPixelsHigh();
            if (imageW <= 0 || imageH <= 0) continue;
            // Without a column count, it is worked out from the width. The last tile has no
            // spacing after it, so one spacing is added before dividing: width 136, margin 1,
            // spacing 2 and tiles 32 wide give (136 - 2 + 2) / 34 = 4.
            const int columns = ts->columns > 0
                ? ts->columns
                : std::max(1, (imageW - 2 * ts->margin + ts->spacing) / (ts->tileWidth + ts->spacing));
            // Ids within a tileset start at 0 and run along its rows. With 4 columns, margin 1,
            // spacing 2 and tiles of 32, id 5 is column 1, row 1, so sx and sy are both 1 + 34 =
            // 35.
            const int id = static_cast<int>(gid - static_cast<uint32_t>(ts->firstGid));
            if (ts->tileCount > 0 && id >= ts->tileCount) continue;
            const float sx = static_cast<float>(ts->margin + (id % columns) * (ts->tileWidth + ts->spacing));
            const float sy = static_cast<float>(ts->margin + (id / columns) * (ts->tileHeight + ts->spacing));
            if (sx + static_cast<float>(ts->tileWidth) > static_cast<float>(imageW) ||
                sy + static_cast<float>(ts->tileHeight) > static_cast<float>(imageH)) {
                continue; // past the picture's edge
            }

            // Only the latest run is extended, even if an earlier one has the same picture, so
            // tiles that overlap keep their drawing order. The size limit keeps vertex numbers
            // within 16 bits: a run ends at 16383 tiles, or 65532 vertices.
            if (runs_.empty() || runs_.back().picture.get() != picture || runs_.back().vertices.size() + 4 > 65535) {
                runs_.push_back(Tiles{picture, {}, {}});
            }
            Tiles& run = runs_.back();
            const Vec2 at = getPositionAt(column, row);
            const float w = static_cast<float>(ts->tileWidth), h = static_cast<float>(ts->tileHeight);
            // Corners bottom-left, bottom-right, top-right, top-left as
            // fractions from the picture's top-left, turned by the flip bits.
            const float corners[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            const auto base = static_cast<uint16_t>(run.vertices.size());
            for (int k = 0; k < 4; ++k) {
                float fx = corners[k][0], fy = corners[k][1];
                // This goes from the screen corner back to the picture, so the diagonal swap comes
                // last although it turns the picture first. With horizontal and diagonal set, the
                // bottom-left corner (0, 1) becomes (1, 1) and stays so after the swap: it shows
                // the picture's bottom-right corner, a quarter turn clockwise.
                if (raw & TMXMap::kFlipHorizontal) fx = 1 - fx;
                if (raw & TMXMap::kFlipVertical) fy = 1 - fy;
                if (raw & TMXMap::kFlipDiagonal) std::swap(fx, fy);
                const Vec2 position(at.x + (k == 1 || k == 2 ? w : 0), at.y + (k >= 2 ? h : 0));
                run.vertices.push_back(Vertex{position, (sx + fx * w) / static_cast<float>(imageW),
                                              (sy + fy * h) / static_cast<float>(imageH), white});
            }
            for (uint16_t i : kQuadIndices) run.indices.push_back(static_cast<uint16_t>(base + i));
        }
    }
}

void TileLayerNode::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer) return;
    if (!built_) build();
    const Color4B colour = vertexColor(getDisplayedColor(), getDisplayedOpacity(), true);
    for (const Tiles& run : runs_) {
        // Clearing keeps the vector's memory, so later runs and frames seldom need to allocate.
        frame_.clear();
        for (const Vertex& v : run.vertices) frame_.push_back(Vertex{transform.apply(v.position), v.u, v.v, colour});
        DrawCommand cmd = makeDrawCommand(*this, "tiles", transform, Rect(Vec2(), getContentSize()));
        cmd.texture = run.picture->getPath();
        // A picture without pixels is left out of the command, which still carries its path.
        if (!run.picture->isEmpty()) cmd.picture = run.picture;
        cmd.blend = BlendFunc::ALPHA_PREMULTIPLIED;
        renderer->submit(std::move(cmd), frame_, run.indices);
    }
}

} // namespace engine
