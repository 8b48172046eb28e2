#pragma once
// Tile maps in the TMX format, read as data (TileMapNode draws them).
//
// Supported: orthogonal maps; map, tileset, per-tile, layer, object-group and
// object properties with their types (bool, int, float, string; "color" and
// "file" read as strings); tile layers encoded as CSV, Base64, Base64+zlib and
// Base64+gzip, or as <tile> elements; object groups with their objects.
//
// Coordinates: tile (column, row) has row 0 at the top of the map, as in the
// file. Objects keep the file's pixel position in `x` / `yTopDown`, and also
// carry `y`, the same point measured up from the map's bottom edge
// (y = map pixel height - yTopDown - object height), which is the node space the
// game places things in. Flip bits of a GID are kept apart from the tile id.
//
// A malformed file is a logged error and a null map.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One typed property value.
class TMXProperty {
public:
    enum class Kind { String, Int, Float, Bool };

    TMXProperty() = default;
    static TMXProperty fromText(const std::string& type, const std::string& text);

    Kind kind() const { return kind_; }
    const std::string& asString() const { return text_; }
    // Numeric views convert from any kind: "true" is 1, a non-numeric text is 0.
    int asInt() const;
    float asFloat() const;
    bool asBool() const;

private:
    Kind kind_ = Kind::String;
    std::string text_;
    double number_ = 0.0;
};

using TMXProperties = std::map<std::string, TMXProperty>;

struct TMXTileset {
    int firstGid = 1;
    std::string name;
    int tileWidth = 0;
    int tileHeight = 0;
    int tileCount = 0;
    int columns = 0;
    int margin = 0; // pixels around the tiles in the picture
    int spacing = 0; // pixels between tiles
    std::string image; // relative to the map file's folder
    int imageWidth = 0, imageHeight = 0; // as the file states them; 0 when it does not
    TMXProperties properties;
    std::map<int, TMXProperties> tileProperties; // by local tile id
};

struct TMXLayer {
    std::string name;
    int width = 0; // in tiles
    int height = 0; // in tiles
    bool visible = true;
    float opacity = 1.0f;
    TMXProperties properties;
    std::vector<uint32_t> gids; // row-major, row 0 at the top, flip bits included

    // The tile id at (column, row) with flip bits removed; 0 for empty or out of range.
    uint32_t gidAt(int column, int row) const;
    // The raw value with flip bits.
    uint32_t rawGidAt(int column, int row) const;
};

struct TMXObject {
    int id = 0;
    std::string name;
    std::string type;
    float x = 0.0f;
    float yTopDown = 0.0f;
    float y = 0.0f; // measured up from the map's bottom edge
    float width = 0.0f;
    float height = 0.0f;
    uint32_t gid = 0;
    TMXProperties properties;

    const TMXProperty* property(const std::string& name) const;
};

struct TMXObjectGroup {
    std::string name;
    TMXProperties properties;
    std::vector<TMXObject> objects; // in file order
};

class TMXMap {
public:
    static constexpr uint32_t kFlipHorizontal = 0x80000000u;
    static constexpr uint32_t kFlipVertical = 0x40000000u;
    static constexpr uint32_t kFlipDiagonal = 0x20000000u;
    static constexpr uint32_t kFlipMask = kFlipHorizontal | kFlipVertical | kFlipDiagonal;

    // Parses TMX text. `where` names the source in log lines.
    static std::shared_ptr<TMXMap> parse(const std::string& xml, const std::string& where = "<memory>");
    // Reads the file through FileUtils (search paths; the path must be a safe relative path).
    static std::shared_ptr<TMXMap> load(const std::string& path);

    int width() const { return width_; } // in tiles
    int height() const { return height_; } // in tiles
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    const std::string& orientation() const { return orientation_; }

    const TMXProperties& properties() const { return properties_; }
    const TMXProperty* property(const std::string& name) const;
    bool hasProperty(const std::string& name) const { return property(name) != nullptr; }

    const std::vector<TMXTileset>& tilesets() const { return tilesets_; }
    const std::vector<TMXLayer>& layers() const { return layers_; }
    const std::vector<TMXObjectGroup>& objectGroups() const { return objectGroups_; }

    const TMXLayer* layer(const std::string& name) const;
    const TMXObjectGroup* objectGroup(const std::string& name) const;

    // The properties of a tile by its global id (flip bits ignored); null when it has none.
    const TMXProperties* tileProperties(uint32_t gid) const;

private:
    int width_ = 0;
    int height_ = 0;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    std::string orientation_;
    TMXProperties properties_;
    std::vector<TMXTileset> tilesets_;
    std::vector<TMXLayer> layers_;
    std::vector<TMXObjectGroup> objectGroups_;

    friend class TMXReader;
};

} // namespace engine
