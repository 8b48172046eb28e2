/*
 * Hands each kind of map element to its own private reader; these add to one shared map, which
 * read returns when none of them has failed.
 */
#pragma once
// Builds a TMXMap from TMX text. Used through TMXMap::parse and TMXMap::load.

#include "engine/tilemap/TMXMap.h"

#include <memory>
#include <string>

namespace pugi {
class xml_node;
}

namespace engine {

class TMXReader {
public:
    explicit TMXReader(std::string where) : where_(std::move(where)) {}

    std::shared_ptr<TMXMap> read(const std::string& xml);

private:
    bool readTileset(const pugi::xml_node& node, TMXMap& map);
    bool readLayer(const pugi::xml_node& node, TMXMap& map);
    bool readLayerData(const pugi::xml_node& data, TMXLayer& layer);
    void readObjectGroup(const pugi::xml_node& node, TMXMap& map);
    static TMXProperties readProperties(const pugi::xml_node& owner);
    bool fail(const std::string& reason) const;

    // Names the map in error messages; parsing does not depend on it.
    std::string where_;
};

} // namespace engine
