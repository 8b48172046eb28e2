// TMX maps from a download or the package: every layer encoding (CSV,
// Base64, Base64 with zlib or gzip, <tile> elements), tilesets, object groups
// and typed properties, then every read the game makes of a map.

#include "FuzzSupport.h"

#include "engine/tilemap/TMXMap.h"

namespace {

void touch(const engine::TMXProperties& properties) {
    for (const auto& [name, p] : properties) {
        (void)p.asInt();
        (void)p.asFloat();
        (void)p.asBool();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto map = engine::TMXMap::parse(std::string(fuzzsupport::asText(data, size)), "fuzz.tmx");
    if (!map) return 0;
    touch(map->properties());
    for (const auto& ts : map->tilesets()) {
        touch(ts.properties);
        for (const auto& [id, props] : ts.tileProperties) touch(props);
    }
    for (const auto& layer : map->layers()) {
        touch(layer.properties);
        for (int row = -1; row <= layer.height; ++row) {
            (void)layer.gidAt(0, row);
            (void)map->tileProperties(layer.rawGidAt(layer.width - 1, row));
        }
        for (uint32_t gid : layer.gids) (void)map->tileProperties(gid);
    }
    for (const auto& group : map->objectGroups()) {
        touch(group.properties);
        for (const auto& object : group.objects) {
            touch(object.properties);
            (void)map->tileProperties(object.gid);
        }
    }
    return 0;
}
