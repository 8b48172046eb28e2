#pragma once
// One tile layer of a map, drawn as textured quads: each tile's picture is
// cut from its tileset's image (margin and spacing counted) and placed in its
// cell, row 0 at the top of the layer, a tile taller or wider than the
// map's cells standing on its cell's bottom-left corner. The flip bits of a
// tile turn its picture (the diagonal flip first, then horizontal and
// vertical). One command ("tiles") per run of tiles on one tileset picture.
// The layer's visibility and opacity come from the file.

#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXMap.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class TileLayerNode : public Node {
public:
    // Keeps `map` alive; `layer` indexes map->layers().
    static TileLayerNode* create(std::shared_ptr<const TMXMap> map, size_t layer, const std::string& folder);
    bool initWithLayer(std::shared_ptr<const TMXMap> map, size_t layer, const std::string& folder);

    const TMXLayer& getLayerData() const { return map_->layers()[layer_]; }
    // The bottom-left corner of a cell in this node's space.
    Vec2 getPositionAt(int column, int row) const;
    // The tile id at a cell without its flip bits; 0 for none.
    uint32_t getTileGIDAt(int column, int row) const { return getLayerData().gidAt(column, row); }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    struct Tiles {
        RefPtr<Texture2D> picture;
        std::vector<Vertex> vertices; // in this node's space, colour left white
        std::vector<uint16_t> indices;
    };
    void build();

    std::shared_ptr<const TMXMap> map_;
    size_t layer_ = 0;
    std::string folder_;
    bool built_ = false;
    std::vector<Tiles> runs_; // in drawing order
    std::vector<Vertex> frame_; // reused every frame
};

} // namespace engine
