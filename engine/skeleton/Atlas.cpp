/*
 * Turns atlas text into lists of pages and regions in one pass, where each property line changes
 * the page or region named last. Loading reads the file, hands its text to the parser and then
 * notes the folder, which stays empty for text parsed directly. A bad number in a known key drops
 * the whole atlas, so a caller gets a full result or null.
 */
#include "engine/skeleton/Atlas.h"

#include "engine/base/NumberCast.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

// A blank string has to return early: b would be npos, and substr throws for a start past the end.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "2, 3" -> {2, 3}; false when a field is not a number.
bool parseInts(const std::string& value, std::vector<int>& out) {
    out.clear();
    std::stringstream in(value);
    std::string part;
    while (std::getline(in, part, ',')) {
        part = trim(part);
        char* end = nullptr;
        long long v = std::strtoll(part.c_str(), &end, 10);
        // strtoll stops at the first character it can't use, so "12px" leaves end on 'p' and is
        // refused. An empty field leaves end on the terminator and needs its own test.
        if (part.empty() || *end != '\0') return false;
        out.push_back(saturatingInt(v));
    }
    return !out.empty();
}

} // namespace

// A line without a colon is a name, and pageStart decides whose: a page's at the start of the text
// or after a blank line, otherwise a region's. So "a.png", "size: 64, 32", "head", "bounds: 0, 0,
// 10, 20" gives one 64x32 page with the 10x20 region head at its corner.
std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& where) {
    auto atlas = std::make_shared<Atlas>();
    std::stringstream in(text);
    std::string raw;
    bool pageStart = true;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        logError("atlas %s:%d: %s", where.c_str(), lineNo, why.c_str());
        return std::shared_ptr<Atlas>();
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = trim(raw);
        if (line.empty()) {
            pageStart = true;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (pageStart) {
                atlas->pages_.push_back(AtlasPage{.name = line});
                pageStart = false;
            } else {
                if (atlas->pages_.empty()) return fail("a region before any page");
                AtlasRegion r;
                r.name = line;
                // An index rather than a pointer, since pages_ may reallocate when later pages are
                // added.
                r.page = static_cast<int>(atlas->pages_.size()) - 1;
                atlas->regions_.push_back(std::move(r));
            }
            continue;
        }
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        std::vector<int> n;
        if (atlas->pages_.empty()) return fail("a property before any page");
        // Key lines after a region's name describe that region; before the
        // first region of a page they describe the page.
        const bool pageKey =
            atlas->regions_.empty() || atlas->regions_.back().page != static_cast<int>(atlas->pages_.size()) - 1;
        // After a second page is named, the last region still has page 0 while the newest page is
        // 1, so "size" goes to the page until its first region appears.
        if (pageKey) {
            AtlasPage& page = atlas->pages_.back();
            if (key == "size") {
                if (!parseInts(value, n) || n.size() != 2) return fail("bad page size");
                page.width = n[0];
                page.height = n[1];
            } else if (key == "format") {
                page.format = value;
            } else if (key == "filter") {
                size_t comma = value.find(',');
                page.minFilter = trim(value.substr(0, comma));
                // A single name serves both filters: "Linear" sets the two alike.
                page.magFilter = comma == std::string::npos ? page.minFilter : trim(value.substr(comma + 1));
            }
            continue;
        }
        AtlasRegion& r = atlas->regions_.back();
        if (key == "rotate") {
            if (value == "true")
                r.rotate = 90;
            else if (value == "false")
                r.rotate = 0;
            else if (parseInts(value, n) && n.size() == 1)
                r.rotate = n[0];
            else
                return fail("bad rotate");
            continue;
        }
        if (key == "index") {
            if (!parseInts(value, n) || n.size() != 1) return fail("bad index");
            r.index = n[0];
            continue;
        }
        if (key != "xy" && key != "size" && key != "orig" && key != "offset" && key != "bounds" && key != "offsets") {
            continue; // split, pad and other keys say nothing about sizes
        }
        if (!parseInts(value, n)) return fail("bad " + key);
        if ((key == "bounds" || key == "offsets") ? n.size() != 4 : n.size() != 2) return fail("bad " + key);
        if (key == "xy") {
            r.x = n[0];
            r.y = n[1];
        } else if (key == "size") {
            r.width = n[0];
            r.height = n[1];
        } else if (key == "orig") {
            r.originalWidth = n[0];
            r.originalHeight = n[1];
        } else if (key == "offset") {
            r.offsetX = n[0];
            r.offsetY = n[1];
        } else if (key == "bounds") {
            r.x = n[0];
            r.y = n[1];
            r.width = n[2];
            r.height = n[3];
        } else { // offsets
            r.offsetX = n[0];
            r.offsetY = n[1];
            r.originalWidth = n[2];
            r.originalHeight = n[3];
        }
    }
    // This waits until all lines are read because the size may follow any other key. A region with
    // no original size counts as untrimmed: 10x20 becomes its original size too.
    for (AtlasRegion& r : atlas->regions_) {
        if (r.originalWidth == 0 && r.originalHeight == 0) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
    }
    // Reached only when the text is empty or blank, since a property without a page has failed
    // already.
    if (atlas->pages_.empty()) {
        logError("atlas %s: no pages", where.c_str());
        return nullptr;
    }
    return atlas;
}

std::shared_ptr<Atlas> Atlas::load(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // The path is tested first, so a refused one is never opened.
    if (!FileUtils::isSafeRelativePath(path) || !FileUtils::getInstance()->getContents(path, bytes)) {
        logError("atlas %s: can not read the file", path.c_str());
        return nullptr;
    }
    std::shared_ptr<Atlas> atlas = parse(std::string(bytes.begin(), bytes.end()), path);
    if (atlas) {
        // The slash is kept so that a page name can be appended directly: "spine/role/hero.atlas"
        // gives "spine/role/".
        const size_t slash = path.find_last_of('/');
        atlas->folder_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    return atlas;
}

// A linear search in file order, so the first of several regions with one name wins. The pointer
// refers into regions_ and is good only while the atlas lives.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : regions_) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

} // namespace engine
