/*
 * Loads a map and builds a node tree from it, with one child for each tile layer. create derives
 * the picture folder from the map's path and passes on to createWithMap, which also serves maps
 * already in memory. The map is shared with the layer nodes, and layers_ only points at children
 * that the tree owns.
 */
#include "engine/tilemap/TileMapNode.h"

#include "engine/tilemap/TileLayerNode.h"

namespace engine {

TileMapNode* TileMapNode::create(const std::string& tmxPath) {
    std::shared_ptr<TMXMap> map = TMXMap::load(tmxPath);
    if (!map) return nullptr;
    const size_t slash = tmxPath.find_last_of('/');
    // The slash stays on the folder: "maps/town.tmx" gives "maps/", and a path without a slash
    // gives "".
    return createWithMap(std::move(map), slash == std::string::npos ? std::string() : tmxPath.substr(0, slash + 1));
}

TileMapNode* TileMapNode::createWithMap(std::shared_ptr<const TMXMap> map, const std::string& folder) {
    if (!map) return nullptr;
    return makeAutoreleased<TileMapNode>(&TileMapNode::initWithMap, std::move(map), folder);
}

bool TileMapNode::initWithMap(std::shared_ptr<const TMXMap> map, const std::string& folder) {
    if (!Node::init() || !map) return false;
    // From here on `map` has been moved from, so the code below reads map_.
    map_ = std::move(map);
    setAnchorPoint(Vec2(0, 0)); // placed by its bottom-left corner, as the map file counts
    setContentSize(Size(static_cast<float>(map_->width() * map_->tileWidth()),
                        static_cast<float>(map_->height() * map_->tileHeight())));
    for (size_t i = 0; i < map_->layers().size(); ++i) {
        TileLayerNode* layer = TileLayerNode::create(map_, i, folder);
        if (!layer) continue;
        addChild(layer, static_cast<int>(i), map_->layers()[i].name);
        layers_.push_back(layer);
    }
    return true;
}

TileLayerNode* TileMapNode::getLayer(const std::string& name) const {
    for (TileLayerNode* layer : layers_) {
        // When several layers share a name, the first in file order is returned.
        if (layer->getLayerData().name == name) return layer;
    }
    return nullptr;
}

} // namespace engine
