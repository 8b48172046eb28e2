/*
 * Turns the text of an XML property list into nested Values. load fetches the bytes through
 * FileUtils and hands them to parse, which lets pugixml build the document and finds the dict
 * under the plist root. From there readDict and readNode call each other, one level of nesting at
 * a time, until the tree is converted.
 */
#include "engine/scene/PlistReader.h"

#include "engine/base/Log.h"
#include "engine/base/NumberCast.h"
#include "engine/platform/FileUtils.h"

#include <pugixml.hpp>

#include <cstdlib>

namespace engine {
namespace {

Value readNode(const pugi::xml_node& n);

ValueMap readDict(const pugi::xml_node& dict) {
    ValueMap out;
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        // Stray text between a key and its value is stepped over, so the value is the next
        // element.
        pugi::xml_node v = k.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        // A last key with no element after it is dropped; entries read so far are kept.
        if (!v) break;
        // A repeated key overwrites the earlier entry.
        out[k.text().as_string()] = readNode(v);
    }
    return out;
}

Value readNode(const pugi::xml_node& n) {
    std::string tag = n.name();
    if (tag == "dict") return Value(readDict(n));
    if (tag == "array") {
        ValueVector items;
        for (pugi::xml_node c : n.children()) {
            if (c.type() == pugi::node_element) items.push_back(readNode(c));
        }
        return Value(std::move(items));
    }
    if (tag == "integer") return Value(parseIntSaturating(n.text().as_string()));
    if (tag == "real") return Value(std::strtod(n.text().as_string(), nullptr));
    if (tag == "true") return Value(true);
    if (tag == "false") return Value(false);
    // Unknown tags end up here too, and data stays in its encoded text form.
    return Value(std::string(n.text().as_string()));
}

} // namespace

ValueMap PlistReader::parse(const std::string& xml, const std::string& where) {
    pugi::xml_document doc;
    // Empty input also fails here, since pugixml then finds no document element.
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r) {
        logError("plist %s: not XML: %s", where.c_str(), r.description());
        return {};
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        logError("plist %s: no top-level <dict>", where.c_str());
        return {};
    }
    return readDict(dict);
}

ValueMap PlistReader::load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!FileUtils::isSafeRelativePath(path) || !FileUtils::getInstance()->getContents(path, bytes)) {
        logError("plist %s: can not read the file", path.c_str());
        return {};
    }
    return parse(std::string(bytes.begin(), bytes.end()), path);
}

} // namespace engine
