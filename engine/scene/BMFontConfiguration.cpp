/*
 * Turns the text of a .fnt description into a shared, read-only table of character boxes and
 * advances. Loading looks in a process-wide map first; on a miss it reads the file, hands the text
 * to the parser and keeps the result by path. The parser goes line by line: the first word picks
 * the kind of record, and the key=value pairs after it fill that record. A failed load is not
 * kept, so the next request for the same path tries the file again.
 */
#include "engine/scene/BMFontConfiguration.h"

#include "engine/base/Log.h"
#include "engine/base/NumberCast.h"
#include "engine/platform/FileUtils.h"
#include "engine/base/SingletonRegistry.h"

#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const BMFontConfiguration>>& cache() {
    static std::map<std::string, std::shared_ptr<const BMFontConfiguration>> c;
    return c;
}

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> out;
    // Starting at the first space skips the record's kind word; a line without a space gives an
    // empty map.
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        size_t v = eq + 1;
        std::string value;
        if (v < line.size() && line[v] == '"') {
            // An unclosed quote takes the rest of the line as its value and ends the loop.
            size_t close = line.find('"', v + 1);
            value = line.substr(v + 1, close == std::string::npos ? std::string::npos : close - v - 1);
            i = close == std::string::npos ? line.size() : close + 1;
        } else {
            size_t sp = line.find(' ', v);
            value = line.substr(v, sp == std::string::npos ? std::string::npos : sp - v);
            // With no further space this is npos, which ends the loop after this pair is stored.
            i = sp;
        }
        out[key] = value;
    }
    return out;
}

// A missing key reads as 0, so callers need no check for optional attributes.
int num(const std::map<std::string, std::string>& f, const char* key) {
    auto it = f.find(key);
    return it == f.end() ? 0 : parseIntSaturating(it->second);
}

} // namespace

int BMFontConfiguration::advance(char32_t c) const {
    auto it = chars.find(c);
    return it == chars.end() ? 0 : it->second.xAdvance;
}

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::parse(const std::string& text,
                                                                      const std::string& where) {
    auto cfg = std::make_shared<BMFontConfiguration>();
    std::stringstream in(text);
    std::string line;
    bool sawCommon = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string kind = line.substr(0, line.find(' '));
        auto f = fields(line);
        if (kind == "info") {
            // The size may be written as a negative number; size=-32 gives 32.
            cfg->fontSize = std::abs(num(f, "size"));
        } else if (kind == "common") {
            cfg->lineHeight = num(f, "lineHeight");
            cfg->base = num(f, "base");
            sawCommon = true;
        } else if (kind == "page") {
            // Pages are placed by id, not by order of appearance: a first line with id=2 grows the
            // list to three and leaves entries 0 and 1 empty until their own lines come.
            size_t id = static_cast<size_t>(std::max(0, num(f, "id")));
            if (cfg->pages.size() <= id) cfg->pages.resize(id + 1);
            cfg->pages[id] = f["file"];
        } else if (kind == "char") {
            BMFontChar c{num(f, "x"),       num(f, "y"),       num(f, "width"),    num(f, "height"),
                         num(f, "xoffset"), num(f, "yoffset"), num(f, "xadvance"), num(f, "page")};
            cfg->chars[static_cast<char32_t>(num(f, "id"))] = c;
        }
    }
    if (!sawCommon || cfg->lineHeight <= 0) {
        logError("bitmap font %s: no \"common\" line with a line height", where.c_str());
        return nullptr;
    }
    return cfg;
}

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
    auto it = cache().find(fntFile);
    if (it != cache().end()) return it->second;
    std::vector<std::uint8_t> bytes;
    if (!FileUtils::getInstance()->getContents(fntFile, bytes)) {
        logError("bitmap font %s: can not read the file", fntFile.c_str());
        return nullptr;
    }
    auto cfg = parse(std::string(bytes.begin(), bytes.end()), fntFile);
    if (cfg) cache()[fntFile] = cfg;
    return cfg;
}

// A label that holds a configuration keeps it alive through its shared pointer; this drops the
// map's reference alone.
void BMFontConfiguration::purgeCache() { cache().clear(); }

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::BMFontConfiguration", engine::ResetRank::kScene,
                                                        &engine::BMFontConfiguration::purgeCache};
