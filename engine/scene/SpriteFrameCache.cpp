/*
 * Reads plist atlases into sprite frames that share one page texture, and hands those frames out
 * by name. A load first checks the set of files already loaded, then parses the plist, gets the
 * page from TextureCache and turns each entry into a SpriteFrame according to the atlas's format
 * number. Three containers have to agree: the frames by name, the names each file brought, and the
 * files that count as loaded. The removal methods update them together, because a file left marked
 * as loaded would not be read again.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/scene/PlistReader.h"
#include "engine/scene/TextureCache.h"
#include "engine/base/SingletonRegistry.h"

#include <cstdio>
#include <memory>

namespace engine {
namespace {

// Holding the cache in a unique_ptr lets resetInstance destroy it and a later getInstance build a
// new one; pointers from before a reset are then dangling.
std::unique_ptr<SpriteFrameCache>& instance() {
    static std::unique_ptr<SpriteFrameCache> cache;
    return cache;
}

// "{{x,y},{w,h}}" and "{x,y}" as plists write them; missing numbers read 0.
Rect rectFromString(const std::string& s) {
    float x = 0, y = 0, w = 0, h = 0;
    // A blank in the format matches any run of white space, also none, so "{{2,2},{30,40}}" and "{
    // {2, 2}, {30, 40} }" read alike.
    std::sscanf(s.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h);
    return Rect(x, y, w, h);
}

Vec2 pointFromString(const std::string& s) {
    float x = 0, y = 0;
    std::sscanf(s.c_str(), " { %f , %f }", &x, &y);
    return Vec2(x, y);
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Returns a reference into the map, or to the shared Null value for an absent key, so the map must
// outlive the result.
const Value& member(const ValueMap& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? Value::Null : it->second;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new SpriteFrameCache());
    return p.get();
}

void SpriteFrameCache::resetInstance() { instance().reset(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // Every layout sprite that names its atlas asks again; frames already held are never replaced, so a file
    // whose frames are all still here has nothing to add and is not read again.
    if (loaded_.count(plist)) return true;
    ValueMap dict = PlistReader::load(plist);
    if (dict.empty()) return false;
    std::string texture;
    const ValueMap& meta = member(dict, "metadata").asValueMap();
    std::string named = member(meta, "textureFileName").asString();
    // For "ui/menu.plist", a named page "page.png" becomes "ui/page.png"; with no name the page is
    // "ui/menu.png".
    if (!named.empty()) {
        texture = folderOf(plist) + named;
    } else {
        size_t dot = plist.rfind('.');
        texture = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    return addFrames(dict, plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // A file already loaded returns before textureFile is looked at, so a second call with another
    // picture does not change the frames' texture.
    if (loaded_.count(plist)) return true;
    ValueMap dict = PlistReader::load(plist);
    return !dict.empty() && addFrames(dict, plist, textureFile);
}

bool SpriteFrameCache::addFrames(const ValueMap& dict, const std::string& plist, const std::string& textureFile) {
    const Value& framesValue = member(dict, "frames");
    if (framesValue.getType() != Value::Type::Map) {
        logError("sprite frames %s: no \"frames\" dictionary", plist.c_str());
        return false;
    }
    const int format = member(member(dict, "metadata").asValueMap(), "format").asInt();
    // addImage gives an empty texture rather than null for a missing picture, so the frames are
    // still registered and can be looked up.
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    for (const auto& [name, value] : framesValue.asValueMap()) {
        // A name held from another source is skipped and not noted under this plist, so removing
        // this file later leaves that source's frame alone.
        if (frames_.count(name)) continue;
        const ValueMap& f = value.asValueMap();
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        if (format == 0) {
            rect = Rect(member(f, "x").asFloat(), member(f, "y").asFloat(), member(f, "width").asFloat(),
                        member(f, "height").asFloat());
            offset = Vec2(member(f, "offsetX").asFloat(), member(f, "offsetY").asFloat());
            original = Size(member(f, "originalWidth").asFloat(), member(f, "originalHeight").asFloat());
        } else if (format == 3) {
            Rect tr = rectFromString(member(f, "textureRect").asString());
            Vec2 size = pointFromString(member(f, "spriteSize").asString());
            // spriteSize, when positive, replaces the size inside textureRect: {{2,2},{30,50}}
            // with {50,30} gives a rectangle at 2,2 of 50x30.
            rect = Rect(tr.origin.x, tr.origin.y, size.x > 0 ? size.x : tr.size.width,
                        size.y > 0 ? size.y : tr.size.height);
            offset = pointFromString(member(f, "spriteOffset").asString());
            Vec2 src = pointFromString(member(f, "spriteSourceSize").asString());
            original = Size(src.x, src.y);
            rotated = member(f, "textureRotated").asBool();
        } else {
            rect = rectFromString(member(f, "frame").asString());
            offset = pointFromString(member(f, "offset").asString());
            Vec2 src = pointFromString(member(f, "sourceSize").asString());
            original = Size(src.x, src.y);
            rotated = member(f, "rotated").asBool();
        }
        frames_[name] = SpriteFrame::create(texture, rect, rotated, offset, original);
        byFile_[plist].insert(name);
    }
    loaded_.insert(plist);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::addSpriteFrameFromPicture(const std::string& picture) {
    if (SpriteFrame* known = getSpriteFrameByName(picture)) return known;
    Texture2D* texture = TextureCache::getInstance()->addImage(picture);
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize()));
    frames_[picture] = frame;
    return frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
    // The file that brought it is read again on its next add, so the frame can come back.
    for (auto& [plist, names] : byFile_) {
        if (names.erase(name)) loaded_.erase(plist);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = byFile_.find(plist);
    if (it == byFile_.end()) return;
    // Sprites that hold one of these frames keep it alive through their own RefPtr; only the
    // lookup by name ends.
    for (const std::string& name : it->second) frames_.erase(name);
    byFile_.erase(it);
    loaded_.erase(plist);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    byFile_.clear();
    loaded_.clear();
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::SpriteFrameCache", engine::ResetRank::kScene + 1,
                                                        &engine::SpriteFrameCache::resetInstance};
