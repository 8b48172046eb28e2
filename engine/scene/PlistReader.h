#pragma once
// Reads XML property lists (sprite-frame atlases, particle files) into Values:
// <dict> becomes a ValueMap, <array> a ValueVector, <string>/<date>/<data> a
// string, <integer> an int, <real> a double, <true/>/<false/> a bool.
// A malformed file is a logged error and an empty map.

#include "engine/base/Value.h"

#include <string>

namespace engine {

class PlistReader {
public:
    static ValueMap parse(const std::string& xml, const std::string& where = "<memory>");
    // Through FileUtils; an unsafe or missing path is logged and empty.
    static ValueMap load(const std::string& path);
};

} // namespace engine
