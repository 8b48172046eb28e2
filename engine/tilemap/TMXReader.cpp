/*
 * Parses TMX text with pugixml and fills a TMXMap, logging the reason and giving up on the first
 * error. read checks the map's own attributes first, since layers take their default size from
 * them and object groups need the map height to turn y upwards. It then walks the root's children
 * in file order and hands tilesets, layers and object groups to their readers. Layer cells pass
 * through readLayerData, which brings plain tile elements, CSV and Base64, optionally compressed,
 * to one list of 32-bit ids with the flip bits still in them.
 */
#include "engine/tilemap/TMXReader.h"

#include "engine/base/Log.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace engine {
namespace {

// Decodes standard Base64, skipping white space; false on any other stray character.
bool decodeBase64(std::string_view text, std::string& out) {
    // Maps a character code to its 6-bit value, or -1 for a character outside the alphabet. Built
    // on the first call and shared by later ones.
    static const std::array<int8_t, 256> table = [] {
        std::array<int8_t, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
        return t;
    }();
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    int padding = 0;
    for (char ch : text) {
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        if (ch == '=') {
            ++padding;
            continue;
        }
        if (padding > 0) return false; // data after padding
        int v = table[static_cast<unsigned char>(ch)];
        if (v < 0) return false;
        // Each character adds 6 bits, and a byte leaves as soon as 8 are waiting. For "TW" the
        // values 19 and 22 make 1238 in 12 bits; shifting right by 4 gives 77, the byte 'M', and 4
        // bits stay for the next character. Older bits run off the top of acc harmlessly, as it is
        // unsigned and the output is masked.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    // Missing padding is accepted, and bits left over that do not fill a byte are dropped.
    return padding <= 2;
}

// Inflates zlib or gzip data (the header tells which). `expected` bounds the output.
bool inflateBytes(const std::string& in, size_t expected, std::string& out) {
    z_stream zs{};
    // 15 is the largest window size; adding 32 makes zlib detect a zlib or gzip header by itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    out.assign(expected, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // Everything is inflated in one call, so the stream must end within `expected` bytes. A longer
    // one does not reach Z_STREAM_END and fails here; a shorter one succeeds and is trimmed to
    // what was produced, leaving the caller to compare the size.
    int rc = inflate(&zs, Z_FINISH);
    size_t produced = out.size() - zs.avail_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return false;
    out.resize(produced);
    return true;
}

// The caller must make sure that four bytes exist from `at` on. Going through unsigned char keeps
// bytes of 0x80 and above from being sign-extended over the higher bits. Bytes 01 02 00 00 give 1
// + 2 * 256 = 513.
uint32_t readLittleEndian32(const std::string& bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
        static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
        static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
        static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

} // namespace

// Returns false in every case, so the bool readers can log and leave in one statement; read
// ignores the result and returns null instead.
bool TMXReader::fail(const std::string& reason) const {
    logError("tile map %s: %s", where_.c_str(), reason.c_str());
    return false;
}

// An owner without a <properties> child gives an empty set, because pugixml lets a missing node be
// searched like an empty one.
TMXProperties TMXReader::readProperties(const pugi::xml_node& owner) {
    TMXProperties props;
    for (pugi::xml_node p : owner.child("properties").children("property")) {
        std::string name = p.attribute("name").as_string();
        // A property without a value attribute keeps its value as element text, the form TMX uses
        // for text of several lines.
        std::string value = p.attribute("value") ? p.attribute("value").as_string() : p.text().as_string();
        props.emplace(name, TMXProperty::fromText(p.attribute("type").as_string("string"), value));
    }
    return props;
}

std::shared_ptr<TMXMap> TMXReader::read(const std::string& xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        fail(std::string("not XML: ") + parsed.description());
        return nullptr;
    }
    pugi::xml_node root = doc.child("map");
    if (!root) {
        fail("no <map> element");
        return nullptr;
    }
    auto map = std::make_shared<TMXMap>();
    map->orientation_ = root.attribute("orientation").as_string("orthogonal");
    if (map->orientation_ != "orthogonal") {
        fail("only orthogonal maps are read, not " + map->orientation_);
        return nullptr;
    }
    map->width_ = root.attribute("width").as_int();
    map->height_ = root.attribute("height").as_int();
    map->tileWidth_ = root.attribute("tilewidth").as_int();
    map->tileHeight_ = root.attribute("tileheight").as_int();
    // A missing or non-numeric attribute reads as 0, so it is refused here as well.
    if (map->width_ <= 0 || map->height_ <= 0 || map->tileWidth_ <= 0 || map->tileHeight_ <= 0) {
        fail("map and tile sizes must be positive");
        return nullptr;
    }
    map->properties_ = readProperties(root);

    // Elements of other kinds are skipped without a message. An error in a tileset or layer drops
    // the whole map, so a caller does not get a half-filled one.
    for (pugi::xml_node child : root.children()) {
        std::string kind = child.name();
        if (kind == "tileset") {
            if (!readTileset(child, *map)) return nullptr;
        } else if (kind == "layer") {
            if (!readLayer(child, *map)) return nullptr;
        } else if (kind == "objectgroup") {
            readObjectGroup(child, *map);
        }
    }
    return map;
}

bool TMXReader::readTileset(const pugi::xml_node& node, TMXMap& map) {
    TMXTileset ts;
    ts.firstGid = node.attribute("firstgid").as_int(1);
    if (node.attribute("source")) {
        return fail("external tilesets are not read (\"" + std::string(node.attribute("source").as_string()) + "\")");
    }
    ts.name = node.attribute("name").as_string();
    ts.tileWidth = node.attribute("tilewidth").as_int();
    ts.tileHeight = node.attribute("tileheight").as_int();
    ts.tileCount = node.attribute("tilecount").as_int();
    ts.columns = node.attribute("columns").as_int();
    // Negative margins and spacings become 0. With a positive tile width, this keeps the tile step
    // positive when a layer node divides by it.
    ts.margin = std::max(0, node.attribute("margin").as_int());
    ts.spacing = std::max(0, node.attribute("spacing").as_int());
    ts.image = node.child("image").attribute("source").as_string();
    ts.imageWidth = std::max(0, node.child("image").attribute("width").as_int());
    ts.imageHeight = std::max(0, node.child("image").attribute("height").as_int());
    ts.properties = readProperties(node);
    for (pugi::xml_node tile : node.children("tile")) {
        TMXProperties props = readProperties(tile);
        // Tiles without properties get no entry, so a lookup by local tile id has to expect a
        // miss.
        if (!props.empty()) ts.tileProperties.emplace(tile.attribute("id").as_int(), std::move(props));
    }
    map.tilesets_.push_back(std::move(ts));
    return true;
}

bool TMXReader::readLayer(const pugi::xml_node& node, TMXMap& map) {
    TMXLayer layer;
    layer.name = node.attribute("name").as_string();
    layer.width = node.attribute("width").as_int(map.width_);
    layer.height = node.attribute("height").as_int(map.height_);
    layer.visible = node.attribute("visible").as_int(1) != 0;
    layer.opacity = node.attribute("opacity").as_float(1.0f);
    layer.properties = readProperties(node);
    // Must come before readLayerData, which multiplies the two sizes and reserves memory for the
    // result. The limit holds a layer to 4096 * 4096 = 16777216 cells, or 64 MiB of raw ids.
    if (layer.width <= 0 || layer.height <= 0 || layer.width > 4096 || layer.height > 4096) {
        return fail("layer \"" + layer.name + "\" has a bad size");
    }
    if (!readLayerData(node.child("data"), layer)) return false;
    map.layers_.push_back(std::move(layer));
    return true;
}

bool TMXReader::readLayerData(const pugi::xml_node& data, TMXLayer& layer) {
    const size_t count = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
    const std::string encoding = data.attribute("encoding").as_string();
    const std::string compression = data.attribute("compression").as_string();
    const std::string where = "layer \"" + layer.name + "\"";
    layer.gids.clear();
    layer.gids.reserve(count);

    if (encoding.empty()) {
        // A tile element without a gid counts as 0, an empty cell.
        for (pugi::xml_node tile : data.children("tile")) layer.gids.push_back(tile.attribute("gid").as_uint());
    } else if (encoding == "csv") {
        std::stringstream in(data.text().as_string());
        std::string cell;
        while (std::getline(in, cell, ',')) {
            size_t first = cell.find_first_not_of(" \t\r\n");
            // Blank cells are passed over, so a comma at the end of the data does no harm. A blank
            // in the middle leaves the list short, which the count at the end catches.
            if (first == std::string::npos) continue;
            char* end = nullptr;
            unsigned long v = std::strtoul(cell.c_str() + first, &end, 10);
            if (end == cell.c_str() + first) return fail(where + ": CSV cell is not a number");
            // strtoul accepts a minus sign and wraps the value round to a large positive one, so
            // the sign is looked for in the text itself.
            if (cell[first] == '-' || v > std::numeric_limits<uint32_t>::max()) {
                return fail(where + ": CSV cell is not a 32-bit tile id");
            }
            layer.gids.push_back(static_cast<uint32_t>(v));
        }
    } else if (encoding == "base64") {
        std::string bytes;
        if (!decodeBase64(data.text().as_string(), bytes)) return fail(where + ": bad Base64 data");
        if (compression == "zlib" || compression == "gzip") {
            std::string raw;
            // Four bytes per cell is the exact size wanted: a 10 by 10 layer has to inflate to no
            // more than 400 bytes.
            if (!inflateBytes(bytes, count * 4, raw)) return fail(where + ": bad " + compression + " data");
            bytes.swap(raw);
        } else if (!compression.empty()) {
            return fail(where + ": unsupported compression " + compression);
        }
        if (bytes.size() % 4 != 0) return fail(where + ": data is not whole 32-bit ids");
        for (size_t at = 0; at + 4 <= bytes.size(); at += 4) layer.gids.push_back(readLittleEndian32(bytes, at));
    } else {
        return fail(where + ": unsupported encoding " + encoding);
    }

    // Common to all encodings: a layer that passes has exactly one id for each of its cells.
    // Compressed data that inflated to too few bytes is also caught here.
    if (layer.gids.size() != count) {
        return fail(where + ": " + std::to_string(layer.gids.size()) + " tiles where " + std::to_string(count) +
                    " were expected");
    }
    return true;
}

void TMXReader::readObjectGroup(const pugi::xml_node& node, TMXMap& map) {
    TMXObjectGroup group;
    group.name = node.attribute("name").as_string();
    group.properties = readProperties(node);
    // Both sizes come from the file: their product may not fit an int.
    const float mapPixelHeight = static_cast<float>(map.height_) * static_cast<float>(map.tileHeight_);
    for (pugi::xml_node o : node.children("object")) {
        TMXObject obj;
        obj.id = o.attribute("id").as_int();
        obj.name = o.attribute("name").as_string();
        // Takes the class attribute when there is no type attribute.
        obj.type = o.attribute("type").as_string(o.attribute("class").as_string());
        obj.x = o.attribute("x").as_float();
        obj.yTopDown = o.attribute("y").as_float();
        obj.width = o.attribute("width").as_float();
        obj.height = o.attribute("height").as_float();
        obj.gid = o.attribute("gid").as_uint();
        // The file measures y downwards from the map's top, the scene upwards from its bottom. On
        // a map 320 high, an object at y 64 with height 32 gets 320 - 64 - 32 = 224. yTopDown
        // keeps the file's own number.
        obj.y = mapPixelHeight - obj.yTopDown - obj.height;
        obj.properties = readProperties(o);
        group.objects.push_back(std::move(obj));
    }
    map.objectGroups_.push_back(std::move(group));
}

} // namespace engine
