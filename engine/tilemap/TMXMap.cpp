/*
 * Answers queries on a tile map once it is in memory: properties by name, layers and object groups
 * by name, and tile ids by cell. Loading a file reads its bytes and hands the text to the same
 * parse step that in-memory XML uses, where a TMXReader builds the map. Lookups return pointers
 * into the map's own containers, so a caller must keep the map alive while using them, and a miss
 * is null.
 */
#include "engine/tilemap/TMXMap.h"

#include "engine/tilemap/TMXReader.h"

#include "engine/base/Log.h"
#include "engine/base/NumberCast.h"
#include "engine/platform/FileUtils.h"

#include <cstdlib>

namespace engine {

TMXProperty TMXProperty::fromText(const std::string& type, const std::string& text) {
    TMXProperty p;
    p.text_ = text;
    if (type == "int") {
        p.kind_ = Kind::Int;
        p.number_ = static_cast<double>(std::strtol(text.c_str(), nullptr, 10));
    } else if (type == "float") {
        p.kind_ = Kind::Float;
        p.number_ = std::strtod(text.c_str(), nullptr);
    } else if (type == "bool") {
        p.kind_ = Kind::Bool;
        p.number_ = (text == "true" || text == "1") ? 1.0 : 0.0;
    } else {
        // Text of any other type still gets a number, so the numeric views work on it: "true"
        // gives 1, "12px" gives 12 and "false" gives 0.
        p.kind_ = Kind::String;
        p.number_ = (text == "true") ? 1.0 : std::strtod(text.c_str(), nullptr);
    }
    return p;
}

int TMXProperty::asInt() const { return saturatingInt(number_); }
float TMXProperty::asFloat() const { return saturatingFloat(number_); }
bool TMXProperty::asBool() const { return number_ != 0.0; }

uint32_t TMXLayer::rawGidAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return 0;
    // Widened before multiplying so a large map can't overflow int. With width 10, column 3 of row
    // 2 is index 23.
    size_t at = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
    // A layer with fewer gids than width * height reads as empty past its end.
    return at < gids.size() ? gids[at] : 0;
}

uint32_t TMXLayer::gidAt(int column, int row) const { return rawGidAt(column, row) & ~TMXMap::kFlipMask; }

const TMXProperty* TMXObject::property(const std::string& name) const {
    auto it = properties.find(name);
    return it == properties.end() ? nullptr : &it->second;
}

std::shared_ptr<TMXMap> TMXMap::parse(const std::string& xml, const std::string& where) {
    return TMXReader(where).read(xml);
}

std::shared_ptr<TMXMap> TMXMap::load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // The path check comes first, so a rejected path never reaches the file system.
    if (!FileUtils::isSafeRelativePath(path) || !FileUtils::getInstance()->getContents(path, bytes)) {
        logError("tile map %s: can not read the file", path.c_str());
        return nullptr;
    }
    return parse(std::string(bytes.begin(), bytes.end()), path);
}

const TMXProperty* TMXMap::property(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? nullptr : &it->second;
}

const TMXLayer* TMXMap::layer(const std::string& name) const {
    for (const TMXLayer& l : layers_) {
        // With duplicate names, the first layer wins.
        if (l.name == name) return &l;
    }
    return nullptr;
}

const TMXObjectGroup* TMXMap::objectGroup(const std::string& name) const {
    for (const TMXObjectGroup& g : objectGroups_) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

const TMXProperties* TMXMap::tileProperties(uint32_t gid) const {
    gid &= ~kFlipMask;
    if (gid == 0) return nullptr;
    // Tilesets are sorted by first gid in a valid file; the owner is the last one starting at or below gid.
    const TMXTileset* owner = nullptr;
    for (const TMXTileset& ts : tilesets_) {
        // Comparing first gids makes the result independent of tileset order.
        if (static_cast<uint32_t>(ts.firstGid) <= gid && (!owner || ts.firstGid > owner->firstGid)) owner = &ts;
    }
    if (!owner) return nullptr;
    // Per-tile properties are keyed by local id: with first gids 1 and 101, gid 105 is tile 4 of
    // the second tileset.
    auto it = owner->tileProperties.find(static_cast<int>(gid) - owner->firstGid);
    return it == owner->tileProperties.end() ? nullptr : &it->second;
}

} // namespace engine
