/*
 * Feeds TMX map text to the parser and checks the tiles, properties and objects that come out. One
 * template map is wrapped around different layer data, so the same six tiles can be written as
 * CSV, XML elements or Base64, plain or compressed, and must read back identically. The small
 * encoders here produce those payloads: tile ids become little-endian bytes, are optionally
 * compressed, and are then turned into Base64, in that order. The remaining tests cover value
 * conversion, the two vertical conventions for objects, numbers too large for an int, and
 * malformed input, which must give null and a log message.
 */
#include "engine/base/Log.h"
#include "engine/tilemap/TMXMap.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <limits>

namespace {

// A 3 x 2 group map: row 0 at the top is "1 0 2", row 1 is "0 3 0".
const std::vector<uint32_t> kTiles = {1, 0, 2, 0, 3, 0};

// Three bytes make 24 bits, written as four characters of 6 bits each: 01 00 00 gives the indices
// 0, 16, 0, 0, which is "AQAA". An empty input gives an empty string.
std::string base64(const std::string& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // char may be signed; without the uint8_t casts a byte of 0x80 or more would sign-extend
        // and spill ones over its neighbours.
        uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += abc[(v >> s) & 63];
    }
    // One byte left over fills two characters and two pads; two bytes left over fill three
    // characters and one pad. The 24 bytes of kTiles divide evenly and need neither.
    if (i + 1 == bytes.size()) {
        uint32_t v = uint8_t(bytes[i]) << 16;
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += abc[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string littleEndian(const std::vector<uint32_t>& gids) {
    std::string out;
    for (uint32_t g : gids) {
        // Shifting the bytes out, lowest first, gives the same text on any host byte order: id 1
        // becomes 01 00 00 00.
        for (int b = 0; b < 4; ++b) out += static_cast<char>((g >> (8 * b)) & 0xFF);
    }
    return out;
}

std::string deflate(const std::string& raw, bool gzip) {
    // Zeroed so that zlib sees null allocator callbacks and falls back to its own; deflateInit2
    // reads them.
    z_stream zs{};
    // Window bits of 15 ask for a zlib wrapper, and adding 16 asks for a gzip one instead.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY);
    // The extra 32 bytes leave room for the gzip header and trailer, which are longer than zlib's,
    // so a single Z_FINISH call can write everything.
    std::string out(compressBound(raw.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    zs.avail_in = static_cast<uInt>(raw.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // This is zlib's own function, not a recursive call: it is found through the type of &zs, and
    // the string overload does not accept that argument.
    deflate(&zs, Z_FINISH);
    // avail_out now holds the unused space, so the difference is the compressed length.
    out.resize(out.size() - zs.avail_out);
    deflateEnd(&zs);
    return out;
}

// The map is 3 x 2 tiles of 40 pixels, hence 80 pixels high. Tile ids inside the tileset count
// from 0 and global ids from firstgid, so tile id 0 is gid 1. The tileset holds four tiles but
// only three have properties, which leaves gid 4 as the bare one.
std::string mapWithData(const std::string& dataElement) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="3" height="2" tilewidth="40" tileheight="40">
 <properties>
  <property name="hasBoss" type="bool" value="true"/>
  <property name="bossId" type="int" value="2003"/>
  <property name="afterTime" type="float" value="1.5"/>
  <property name="title" value="wave one"/>
 </properties>
 <tileset firstgid="1" name="marks" tilewidth="40" tileheight="40" tilecount="4" columns="2">
  <image source="marks.png" width="80" height="80"/>
  <tile id="0"><properties><property name="enemyId" type="int" value="2001"/></properties></tile>
  <tile id="1"><properties><property name="placeId" type="int" value="2"/></properties></tile>
  <tile id="2"><properties><property name="enemyId" type="int" value="2003"/></properties></tile>
 </tileset>
 <layer id="1" name="layer" width="3" height="2">
  )" + dataElement +
        R"(
 </layer>
 <objectgroup id="2" name="objects">
  <object id="1" x="100" y="30" width="0" height="0">
   <properties><property name="index" type="int" value="1"/></properties>
  </object>
  <object id="2" name="chest" x="200.5" y="50" width="10" height="20"/>
 </objectgroup>
</map>)";
}

struct EncodingCase {
    const char* name;
    // A function rather than a string, so the payload is built when the test body calls it.
    std::function<std::string()> data;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class TMXEncodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(TMXEncodings, EveryEncodingGivesTheSameTiles) {
    auto map = engine::TMXMap::parse(mapWithData(GetParam().data()), GetParam().name);
    ASSERT_TRUE(map);
    const engine::TMXLayer* layer = map->layer("layer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->gids, kTiles);
    // Tiles are stored row by row from the top: (1, 1) is index 1 + 1 * 3 = 4, which holds 3.
    EXPECT_EQ(layer->gidAt(0, 0), 1u);
    EXPECT_EQ(layer->gidAt(2, 0), 2u);
    EXPECT_EQ(layer->gidAt(1, 1), 3u);
    EXPECT_EQ(layer->gidAt(1, 0), 0u);
    EXPECT_EQ(layer->gidAt(3, 0), 0u) << "out of range reads as empty";
    EXPECT_EQ(layer->gidAt(0, -1), 0u);
}

// Each case's name becomes part of its test's name, so it must be unique and hold only letters,
// digits or underscores. The CSV and zlib payloads also carry line breaks, which the parser has to
// skip.
INSTANTIATE_TEST_SUITE_P(
    All, TMXEncodings,
    ::testing::Values(
        EncodingCase{"csv",
                     [] {
                         return std::string(R"(<data encoding="csv">1,0,2,
0,3,0</data>)");
                     }},
        EncodingCase{"xml",
                     [] {
                         std::string s = "<data>";
                         for (uint32_t g : kTiles) s += "<tile gid=\"" + std::to_string(g) + "\"/>";
                         return s + "</data>";
                     }},
        EncodingCase{"base64", [] { return "<data encoding=\"base64\">" + base64(littleEndian(kTiles)) + "</data>"; }},
        EncodingCase{"zlib",
                     [] {
                         return "<data encoding=\"base64\" compression=\"zlib\">\n   " +
                             base64(deflate(littleEndian(kTiles), false)) + "\n  </data>";
                     }},
        EncodingCase{"gzip",
                     [] {
                         return "<data encoding=\"base64\" compression=\"gzip\">" +
                             base64(deflate(littleEndian(kTiles), true)) + "</data>";
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TMXMap, TypedPropertiesAndTileProperties) {
    auto map = engine::TMXMap::parse(mapWithData(R"(<data encoding="csv">1,0,2,0,3,0</data>)"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width(), 3);
    EXPECT_EQ(map->height(), 2);
    EXPECT_EQ(map->tileWidth(), 40);
    ASSERT_TRUE(map->hasProperty("hasBoss"));
    EXPECT_EQ(map->property("hasBoss")->kind(), engine::TMXProperty::Kind::Bool);
    EXPECT_TRUE(map->property("hasBoss")->asBool());
    EXPECT_EQ(map->property("bossId")->asInt(), 2003);
    EXPECT_FLOAT_EQ(map->property("afterTime")->asFloat(), 1.5f);
    EXPECT_EQ(map->property("title")->asString(), "wave one");
    EXPECT_EQ(map->property("missing"), nullptr);

    const engine::TMXProperties* first = map->tileProperties(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->at("enemyId").asInt(), 2001);
    EXPECT_EQ(map->tileProperties(2)->at("placeId").asInt(), 2);
    // A gid in a layer may carry flip flags beside the tile number, so the lookup has to mask them
    // off first.
    EXPECT_EQ(map->tileProperties(2 | engine::TMXMap::kFlipHorizontal)->at("placeId").asInt(), 2)
        << "flip bits do not change the tile";
    EXPECT_EQ(map->tileProperties(4), nullptr) << "a tile without properties";
    // 0 marks an empty cell and belongs to no tileset.
    EXPECT_EQ(map->tileProperties(0), nullptr);
}

TEST(TMXMap, ObjectsKeepFileOrderAndBothYConventions) {
    auto map = engine::TMXMap::parse(mapWithData(R"(<data encoding="csv">1,0,2,0,3,0</data>)"));
    ASSERT_TRUE(map);
    const engine::TMXObjectGroup* group = map->objectGroup("objects");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->objects.size(), 2u);
    const engine::TMXObject& stage = group->objects[0];
    EXPECT_EQ(stage.property("index")->asInt(), 1);
    EXPECT_FLOAT_EQ(stage.x, 100.0f);
    EXPECT_FLOAT_EQ(stage.yTopDown, 30.0f);
    // The file measures y down from the top, and y here counts up from the bottom of the 80-pixel
    // map; yTopDown keeps the file's value.
    EXPECT_FLOAT_EQ(stage.y, 80.0f - 30.0f);
    const engine::TMXObject& chest = group->objects[1];
    EXPECT_EQ(chest.name, "chest");
    EXPECT_FLOAT_EQ(chest.x, 200.5f);
    // For an object with a height, y is its lower edge, so the height comes off too: 80 - 50 - 20
    // = 10.
    EXPECT_FLOAT_EQ(chest.y, 80.0f - 50.0f - 20.0f);
    EXPECT_EQ(map->objectGroup("nothing"), nullptr);
}

// Sizes and property values come from the file: numbers beyond the int range
// saturate, and the map's height in pixels is not an int product that wraps.
TEST(TMXMap, NumbersBeyondTheIntRangeSaturate) {
    const std::string xml =
        R"(<map orientation="orthogonal" width="1" height="100000" tilewidth="1" tileheight="100000">
 <properties>
  <property name="big" type="int" value="99999999999"/>
  <property name="small" type="int" value="-99999999999"/>
  <property name="huge" type="float" value="1e300"/>
  <property name="text" value="1e300"/>
 </properties>
 <objectgroup name="objects"><object x="1" y="10" width="0" height="0"/></objectgroup>
</map>)";
    auto map = engine::TMXMap::parse(xml);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->property("big")->asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(map->property("small")->asInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(map->property("huge")->asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(map->property("huge")->asFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(map->property("text")->asInt(), std::numeric_limits<int>::max());
    ASSERT_EQ(map->objectGroup("objects")->objects.size(), 1u);
    // 100000 rows of 100000 pixels make 1e10; a product wrapped to 32 bits would give 1410065408
    // instead. Floats near 1e10 are 1024 apart, so the 10 is lost in rounding and only the
    // magnitude is really tested.
    EXPECT_FLOAT_EQ(map->objectGroup("objects")->objects[0].y, 1e10f - 10.0f);
}

TEST(TMXMap, MalformedFilesAreLoggedAndNull) {
    struct Case {
        const char* name;
        std::string xml;
        const char* logged;
    };
    // Several cases pass one stage in order to fail at the next: "garbage!" is valid Base64 but no
    // zlib stream, and "abcde" decodes to 5 bytes, not a multiple of 4. The id 4294967297 is 2^32
    // + 1, which would pass for tile 1 if it were cut to 32 bits.
    const std::vector<Case> cases = {
        {"not xml", "<map", "not XML"},
        {"no map", "<other/>", "no <map>"},
        {"zero size", R"(<map orientation="orthogonal" width="0" height="2" tilewidth="40" tileheight="40"/>)",
         "sizes must be positive"},
        {"isometric", R"(<map orientation="isometric" width="1" height="1" tilewidth="40" tileheight="40"/>)",
         "only orthogonal"},
        {"short csv", mapWithData(R"(<data encoding="csv">1,0,2</data>)"), "3 tiles where 6"},
        {"bad csv", mapWithData(R"(<data encoding="csv">1,x,2,0,3,0</data>)"), "not a number"},
        {"bad base64", mapWithData(R"(<data encoding="base64">@@@@</data>)"), "bad Base64"},
        {"bad zlib", mapWithData("<data encoding=\"base64\" compression=\"zlib\">" + base64("garbage!") + "</data>"),
         "bad zlib"},
        {"odd bytes", mapWithData("<data encoding=\"base64\">" + base64("abcde") + "</data>"), "whole 32-bit"},
        {"unknown encoding", mapWithData(R"(<data encoding="hex">00</data>)"), "unsupported encoding"},
        {"csv id beyond 32 bits", mapWithData(R"(<data encoding="csv">1,0,2,0,3,4294967297</data>)"),
         "not a 32-bit tile id"},
        {"negative csv id", mapWithData(R"(<data encoding="csv">1,0,2,0,3,-1</data>)"), "not a 32-bit tile id"},
    };
    for (const Case& c : cases) {
        // Created inside the loop so that each case is judged by its own messages alone.
        engine::LogCapture log;
        EXPECT_EQ(engine::TMXMap::parse(c.xml, c.name), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
        EXPECT_TRUE(log.contains(c.name)) << "the log names the source: " << c.name;
    }
}

} // namespace
