#pragma once
// A TMX map as nodes: one TileLayerNode child per tile layer, in file order
// (later layers on top), the map's pixel size as the content size. Only
// orthogonal maps exist (the reader refuses others).
//
// Tileset pictures are named relative to the map file's folder; a name that
// would leave the asset tree is refused (logged) and its tiles are not drawn.

#include "engine/scene/Node.h"
#include "engine/tilemap/TMXMap.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class TileLayerNode;

class TileMapNode : public Node {
public:
    // Null (logged) when the file does not load.
    static TileMapNode* create(const std::string& tmxPath);
    // `folder` is where the tileset pictures are named from ("" or ending in '/').
    static TileMapNode* createWithMap(std::shared_ptr<const TMXMap> map, const std::string& folder);

    bool initWithMap(std::shared_ptr<const TMXMap> map, const std::string& folder);

    const TMXMap& getMap() const { return *map_; }
    // The layer node of that name, or null.
    TileLayerNode* getLayer(const std::string& name) const;
    const std::vector<TileLayerNode*>& getLayers() const { return layers_; }

private:
    std::shared_ptr<const TMXMap> map_;
    std::vector<TileLayerNode*> layers_; // children, owned by the tree
};

} // namespace engine
