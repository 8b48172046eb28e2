/*
 * Turns JSON layout text into scene nodes and timelines in two stages. The parsing stage (load,
 * parse, readNode, readTimeline) fills a LayoutDocument and reports bad input by throwing
 * BadLayout, which parse turns into a log line and null. The building stage (buildNode) walks that
 * document, asks the registry for a creator by type name, then applies the common fields and adds
 * the children. Two function-local statics are shared by all callers: the cache of parsed
 * documents by path, and the registry of creators. Types are looked up only while building, so a
 * type must be registered before build or createNode, but not before parse or load.
 */
#include "engine/layout/LayoutReader.h"

#include "engine/base/Log.h"
#include "engine/base/NumberCast.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/base/SingletonRegistry.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// Counts layout files inside layout files, not levels of the node tree; readNode has its own limit
// for those.
constexpr int kMaxNesting = 8;
constexpr const char* kFormat = "quillmere-layout";

// Carries a format error out of the nested read functions, so they need no error returns. It must
// not leave parse, which catches it and adds the file's name to the message.
struct BadLayout : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Order matters: IsInt is tested before IsNumber so that 3 stays an integer, while 3.5 or
// 3000000000, which does not fit an int, becomes a double. JSON null falls through to the empty
// Value, which text and flag treat as missing. When an object repeats a key, the last one wins.
Value toValue(const rapidjson::Value& j) {
    if (j.IsBool()) return Value(j.GetBool());
    if (j.IsInt()) return Value(j.GetInt());
    if (j.IsNumber()) return Value(j.GetDouble());
    if (j.IsString()) return Value(std::string(j.GetString(), j.GetStringLength()));
    if (j.IsArray()) {
        ValueVector v;
        for (const auto& e : j.GetArray()) v.push_back(toValue(e));
        return Value(std::move(v));
    }
    if (j.IsObject()) {
        ValueMap m;
        for (auto it = j.MemberBegin(); it != j.MemberEnd(); ++it) m[it->name.GetString()] = toValue(it->value);
        return Value(std::move(m));
    }
    return Value();
}

// Gives null both for a missing key and for a parent that is not an object, so callers can probe
// array elements without checking their type first.
const rapidjson::Value* member(const rapidjson::Value& o, const char* key) {
    if (!o.IsObject()) return nullptr;
    auto it = o.FindMember(key);
    return it == o.MemberEnd() ? nullptr : &it->value;
}

// A missing key gives the fallback, but a present key of the wrong type rejects the whole file.
// Numbers that are not plain ints, such as 12.5 or 1e12, go through saturatingIntFromFile.
int integer(const rapidjson::Value& o, const char* key, int fallback) {
    const rapidjson::Value* v = member(o, key);
    if (!v) return fallback;
    if (!v->IsNumber()) throw BadLayout(std::string("\"") + key + "\" is not a number");
    return v->IsInt() ? v->GetInt() : saturatingIntFromFile(v->GetDouble(), key);
}

// Missing and empty look the same to the caller, which is why readNode can test for a missing
// "type" with empty().
std::string string(const rapidjson::Value& o, const char* key) {
    const rapidjson::Value* v = member(o, key);
    if (!v) return "";
    if (!v->IsString()) throw BadLayout(std::string("\"") + key + "\" is not a string");
    return v->GetString();
}

// Splits a node's members in two: "props" goes to the creator, and everything else except "type"
// and "children" lands in common. Unknown keys are kept there without an error. The root has depth
// 0, so 65 levels are accepted and the 66th throws.
NodeSpec readNode(const rapidjson::Value& j, int depth) {
    if (!j.IsObject()) throw BadLayout("a node is not an object");
    if (depth > 64) throw BadLayout("nodes nest too deep");
    NodeSpec spec;
    spec.type = string(j, "type");
    if (spec.type.empty()) throw BadLayout("a node has no \"type\"");
    for (auto it = j.MemberBegin(); it != j.MemberEnd(); ++it) {
        std::string key = it->name.GetString();
        if (key == "type" || key == "children") continue;
        if (key == "props") {
            if (!it->value.IsObject()) throw BadLayout("\"props\" is not an object");
            spec.props = toValue(it->value).asValueMap();
        } else {
            spec.common[key] = toValue(it->value);
        }
    }
    if (const rapidjson::Value* kids = member(j, "children")) {
        if (!kids->IsArray()) throw BadLayout("\"children\" is not an array");
        for (const auto& k : kids->GetArray()) spec.children.push_back(readNode(k, depth + 1));
    }
    return spec;
}

// The duration only grows from the file's own value: with "duration" 30, a last key at 45 and an
// animation ending at 60, the result is 60. Events do not extend it.
TimelineSpec readTimeline(const rapidjson::Value& j) {
    TimelineSpec t;
    if (!j.IsObject()) throw BadLayout("\"timeline\" is not an object");
    t.duration = integer(j, "duration", 0);
    if (const rapidjson::Value* tracks = member(j, "tracks")) {
        if (!tracks->IsArray()) throw BadLayout("\"tracks\" is not an array");
        for (const auto& tr : tracks->GetArray()) {
            PropertyTrack track;
            track.node = string(tr, "node");
            track.property = string(tr, "property");
            const rapidjson::Value* frames = member(tr, "frames");
            if (!frames || !frames->IsArray()) throw BadLayout("a track has no \"frames\" array");
            for (const auto& f : frames->GetArray()) {
                KeyFrame k;
                k.frame = integer(f, "frame", 0);
                if (const rapidjson::Value* v = member(f, "value")) k.value = toValue(*v);
                std::string tween = string(f, "tween");
                // An absent or empty tween leaves KeyFrame's own default, "linear".
                if (!tween.empty()) k.tween = tween;
                track.frames.push_back(std::move(k));
                // Reads the stored key because k has just been moved from.
                t.duration = std::max(t.duration, track.frames.back().frame);
            }
            // Keys may come in any order in the file, but PropertyTrack promises them sorted. The
            // stable sort keeps keys on the same frame in file order.
            std::stable_sort(track.frames.begin(), track.frames.end(),
                             [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
            t.tracks.push_back(std::move(track));
        }
    }
    if (const rapidjson::Value* anims = member(j, "animations")) {
        if (!anims->IsArray()) throw BadLayout("\"animations\" is not an array");
        for (const auto& a : anims->GetArray()) {
            NamedAnimation n{string(a, "name"), integer(a, "start", 0), integer(a, "end", 0)};
            // Equal start and end are accepted, as an animation of a single frame.
            if (n.end < n.start) throw BadLayout("animation \"" + n.name + "\" ends before it starts");
            t.duration = std::max(t.duration, n.end);
            t.animations.push_back(std::move(n));
        }
    }
    if (const rapidjson::Value* events = member(j, "events")) {
        if (!events->IsArray()) throw BadLayout("\"events\" is not an array");
        for (const auto& e : events->GetArray()) {
            t.events.push_back(FrameEventSpec{integer(e, "frame", 0), string(e, "name"), string(e, "node")});
        }
        std::stable_sort(t.events.begin(), t.events.end(),
                         [](const FrameEventSpec& a, const FrameEventSpec& b) { return a.frame < b.frame; });
    }
    return t;
}

// Holds successfully parsed documents only. They are const and shared, so a tree or timeline can
// be made from one document many times.
std::map<std::string, std::shared_ptr<const LayoutDocument>>& cache() {
    static std::map<std::string, std::shared_ptr<const LayoutDocument>> c;
    return c;
}

std::map<std::string, LayoutReader::Creator>& registry();

// Takes the map as a parameter because it runs while registry() is still initializing its static;
// calling registry() from here would re-enter that initialization.
void registerSceneTypes(std::map<std::string, LayoutReader::Creator>& r) {
    using R = LayoutReader;
    r["Node"] = [](const ValueMap&, const std::string&) -> Node* { return Node::create(); };
    r["Layer"] = [](const ValueMap&, const std::string&) -> Node* { return Layer::create(); };
    // With no props at all this is an opaque black layer: "fill" falls back to 0, 0, 0 and "alpha"
    // to 255.
    r["LayerColor"] = [](const ValueMap& p, const std::string&) -> Node* {
        Color3B c = R::color(p, "fill", Color3B(0, 0, 0));
        return LayerColor::create(Color4B(c, saturatingByteFromFile(R::number(p, "alpha", 255), "alpha")));
    };
    // Shared by Sprite and Scale9Sprite. The plist is loaded first because the frame is then
    // looked up by name among the cached frames. When both "frame" and "file" are given, the frame
    // wins and the file is not tried, even if the frame is missing.
    auto sprite = [](const ValueMap& p, const std::string&, bool nine) -> Node* {
        const std::string plist = R::text(p, "plist");
        if (!plist.empty()) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
        const std::string frame = R::text(p, "frame");
        const std::string file = R::text(p, "file");
        Rect insets(R::number(p, "capInsetsX"), R::number(p, "capInsetsY"), R::number(p, "capInsetsWidth"),
                    R::number(p, "capInsetsHeight"));
        Sprite* s = nullptr;
        // Neither a frame nor a file: an empty sprite whose picture the code sets later.
        if (nine) {
            s = !frame.empty()  ? Scale9Sprite::createWithSpriteFrameName(frame, insets)
                : !file.empty() ? Scale9Sprite::create(file, insets)
                                : nullptr;
        } else {
            s = !frame.empty()  ? Sprite::createWithSpriteFrameName(frame)
                : !file.empty() ? Sprite::create(file)
                                : nullptr;
        }
        // A missing picture still gives a node, so the tree keeps its shape.
        if (!s) s = nine ? Scale9Sprite::create() : Sprite::create();
        s->setFlippedX(R::flag(p, "flipX"));
        s->setFlippedY(R::flag(p, "flipY"));
        return s;
    };
    r["Sprite"] = [sprite](const ValueMap& p, const std::string& f) { return sprite(p, f, false); };
    r["Scale9Sprite"] = [sprite](const ValueMap& p, const std::string& f) { return sprite(p, f, true); };
    // The first source present decides the kind of label: "fntFile", then "charMap", then a TTF
    // font.
    r["Label"] = [](const ValueMap& p, const std::string&) -> Node* {
        const std::string text = R::text(p, "text");
        const std::string fnt = R::text(p, "fntFile");
        Label* l = nullptr;
        if (!fnt.empty()) {
            l = Label::createWithBMFont(fnt, text);
        } else if (!R::text(p, "charMap").empty()) {
            // Only the first character of "startChar" counts, passed as its character code: the
            // default "0" gives 48.
            l = Label::createWithCharMap(R::text(p, "charMap"), saturatingInt(double(R::number(p, "itemWidth"))),
                                         saturatingInt(double(R::number(p, "itemHeight"))),
                                         static_cast<int>(R::text(p, "startChar", "0")[0]));
            if (l) l->setString(text);
        } else {
            l = Label::createWithTTF(text, R::text(p, "font"), R::number(p, "fontSize", 20), R::size(p, "dimensions"));
        }
        if (!l) return nullptr;
        const std::string align = R::text(p, "hAlign", "left");
        l->setAlignment(align == "center"      ? TextHAlignment::CENTER
                            : align == "right" ? TextHAlignment::RIGHT
                                               : TextHAlignment::LEFT);
        Color3B c = R::color(p, "textColor", Color3B(255, 255, 255));
        l->setTextColor(Color4B(c, 255));
        // A missing "outlineSize" reads as 0, so labels have no outline unless the file asks for
        // one.
        if (R::number(p, "outlineSize") > 0) {
            l->enableOutline(Color4B(R::color(p, "outlineColor", Color3B(0, 0, 0)), 255),
                             saturatingInt(double(R::number(p, "outlineSize"))));
        }
        if (R::flag(p, "shadow")) l->enableShadow();
        return l;
    };
    r["ParticleSystem"] = [](const ValueMap& p, const std::string&) -> Node* {
        ParticleSystem* ps = ParticleSystem::create(R::text(p, "file"));
        // A particle file that cannot be loaded gives a system with no particles instead of
        // failing the layout.
        return ps ? ps : ParticleSystem::createWithTotalParticles(0);
    };
    r["Skeleton"] = [](const ValueMap& p, const std::string&) -> Node* {
        SkeletonAnimation* s =
            SkeletonAnimation::createWithFiles(R::text(p, "json"), R::text(p, "atlas"), R::number(p, "scale", 1));
        // A plain node takes the skeleton's place, so its common fields and children still apply.
        // Code that looks this node up must not assume it is a SkeletonAnimation.
        if (!s) return Node::create();
        const std::string anim = R::text(p, "animation");
        if (!anim.empty()) s->setAnimation(0, anim, R::flag(p, "loop", true));
        return s;
    };
    // This entry makes isTypeRegistered answer true for the name. buildNode handles ProjectNode
    // before it looks in the registry, so replacing this creator changes nothing.
    r["ProjectNode"] = [](const ValueMap&, const std::string&) -> Node* { return nullptr; }; // built by the reader
}

// Filled on first use, so registerType may be called at any time and finds the scene types already
// present.
std::map<std::string, LayoutReader::Creator>& registry() {
    static std::map<std::string, LayoutReader::Creator> r = [] {
        std::map<std::string, LayoutReader::Creator> m;
        registerSceneTypes(m);
        return m;
    }();
    return r;
}

// Sets only the fields present in the file, so whatever the creator set up stays otherwise. It
// runs after the creator, so a "size" here replaces the size that came with the picture.
void applyCommon(Node* n, const ValueMap& c) {
    using R = LayoutReader;
    if (c.count("name")) n->setName(R::text(c, "name"));
    if (c.count("tag")) n->setTag(saturatingInt(double(R::number(c, "tag"))));
    if (c.count("anchor")) n->setAnchorPoint(R::point(c, "anchor"));
    if (c.count("size")) n->setContentSize(R::size(c, "size"));
    if (c.count("position")) n->setPosition(R::point(c, "position"));
    if (c.count("scale")) {
        // Accepts one number or a pair: 2 scales both axes by 2, and [2, 1] only stretches the
        // width.
        Vec2 s = R::point(c, "scale", Vec2(1, 1));
        n->setScaleX(s.x);
        n->setScaleY(s.y);
    }
    if (c.count("rotation")) n->setRotation(R::number(c, "rotation"));
    if (c.count("visible")) n->setVisible(R::flag(c, "visible", true));
    if (c.count("color")) n->setColor(R::color(c, "color", Color3B(255, 255, 255)));
    if (c.count("opacity")) n->setOpacity(saturatingByteFromFile(R::number(c, "opacity", 255), "opacity"));
    if (c.count("cascadeColor")) n->setCascadeColorEnabled(R::flag(c, "cascadeColor"));
    if (c.count("cascadeOpacity")) n->setCascadeOpacityEnabled(R::flag(c, "cascadeOpacity"));
}

} // namespace

// An explicit null in the file counts as missing here and in flag.
std::string LayoutReader::text(const ValueMap& p, const std::string& key, const std::string& fallback) {
    auto it = p.find(key);
    return it == p.end() || it->second.isNull() ? fallback : it->second.asString();
}

// Any value that is not a number gives the fallback, including a quoted one such as "12".
float LayoutReader::number(const ValueMap& p, const std::string& key, float fallback) {
    auto it = p.find(key);
    return it == p.end() || !it->second.isNumber() ? fallback : it->second.asFloat();
}

bool LayoutReader::flag(const ValueMap& p, const std::string& key, bool fallback) {
    auto it = p.find(key);
    return it == p.end() || it->second.isNull() ? fallback : it->second.asBool();
}

// A single number fills both coordinates, so 5 gives (5, 5). An array with fewer than two elements
// gives the fallback, and elements after the second are ignored.
Vec2 LayoutReader::point(const ValueMap& p, const std::string& key, const Vec2& fallback) {
    auto it = p.find(key);
    if (it == p.end()) return fallback;
    if (it->second.isNumber()) return Vec2(it->second.asFloat(), it->second.asFloat());
    const ValueVector& v = it->second.asValueVector();
    if (v.size() < 2) return fallback;
    return Vec2(v[0].asFloat(), v[1].asFloat());
}

Size LayoutReader::size(const ValueMap& p, const std::string& key, const Size& fallback) {
    Vec2 v = point(p, key, Vec2(fallback.width, fallback.height));
    return Size(v.x, v.y);
}

// Channels are clamped before the cast to a byte, which would otherwise wrap: [300, -5, 128]
// becomes 255, 0, 128. Fewer than three elements give the fallback, and a fourth is ignored.
Color3B LayoutReader::color(const ValueMap& p, const std::string& key, const Color3B& fallback) {
    auto it = p.find(key);
    if (it == p.end()) return fallback;
    const ValueVector& v = it->second.asValueVector();
    if (v.size() < 3) return fallback;
    auto ch = [](const Value& x) { return static_cast<uint8_t>(std::clamp(x.asInt(), 0, 255)); };
    return Color3B(ch(v[0]), ch(v[1]), ch(v[2]));
}

// Registering a name again replaces the earlier creator. Cached documents pick up the change on
// their next build, since they store only the type's name.
void LayoutReader::registerType(const std::string& type, Creator creator) { registry()[type] = std::move(creator); }

bool LayoutReader::isTypeRegistered(const std::string& type) { return registry().count(type) > 0; }

// Drops only the cache's own references. Documents still held elsewhere, for example through a
// timeline, live on until released.
void LayoutReader::purgeCache() { cache().clear(); }

std::shared_ptr<const LayoutDocument> LayoutReader::parse(const std::string& json, const std::string& where) {
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError()) {
        logError("layout %s: not a layout file (JSON error: %s at %zu)", where.c_str(),
                 rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return nullptr;
    }
    try {
        // Inside the try because string() itself throws when "format" is present but not a string.
        if (!doc.IsObject() || string(doc, "format") != kFormat) {
            throw BadLayout(std::string("not a layout file (\"format\" must be \"") + kFormat + "\")");
        }
        auto out = std::make_shared<LayoutDocument>();
        out->path = where;
        const rapidjson::Value* root = member(doc, "root");
        if (!root) throw BadLayout("no \"root\" node");
        out->root = readNode(*root, 0);
        if (const rapidjson::Value* t = member(doc, "timeline")) out->timeline = readTimeline(*t);
        return out;
    } catch (const BadLayout& e) {
        logError("layout %s: %s", where.c_str(), e.what());
        return nullptr;
    }
}

std::shared_ptr<const LayoutDocument> LayoutReader::load(const std::string& path) {
    auto it = cache().find(path);
    if (it != cache().end()) return it->second;
    std::vector<std::uint8_t> bytes;
    // The path is checked before any read is attempted, and both failures give the same message.
    if (!FileUtils::isSafeRelativePath(path) || !FileUtils::getInstance()->getContents(path, bytes)) {
        logError("layout %s: can not read the file", path.c_str());
        return nullptr;
    }
    auto doc = parse(std::string(bytes.begin(), bytes.end()), path);
    // Failures are not cached, so a missing or malformed file is read and logged again on each
    // call.
    if (doc) cache()[path] = doc;
    return doc;
}

// Builds one node and its subtree, or returns null if any part fails; one bad child discards
// everything above it. Nodes already made are autoreleased, so no cleanup is needed here.
Node* LayoutReader::buildNode(const NodeSpec& spec, const std::string& file, int depth) {
    Node* node = nullptr;
    if (spec.type == "ProjectNode") {
        const std::string nested = text(spec.props, "file");
        // The top file has depth 0 and each nested file adds one, so a ProjectNode in a file at
        // depth 8 is refused. This also ends the recursion when a file includes itself, directly
        // or through others.
        if (depth >= kMaxNesting) {
            logError("layout %s: nested layout files go deeper than %d (at \"%s\")", file.c_str(), kMaxNesting,
                     nested.c_str());
            return nullptr;
        }
        // The local shared_ptr keeps the nested document alive during the build, even if the cache
        // is purged meanwhile.
        auto doc = load(nested);
        if (!doc) return nullptr;
        node = buildNode(doc->root, nested, depth + 1);
    } else {
        auto it = registry().find(spec.type);
        if (it == registry().end()) {
            logError("layout %s: unknown node type \"%s\"", file.c_str(), spec.type.c_str());
            return nullptr;
        }
        node = it->second(spec.props, file);
        if (!node) {
            logError("layout %s: a %s node could not be made", file.c_str(), spec.type.c_str());
            return nullptr;
        }
    }
    if (!node) return nullptr;
    // For a ProjectNode this is the second pass over the node: the nested root has already applied
    // its own fields, and the outer ones now override them. A nested root named "panel" under an
    // outer name "shop" ends up as "shop".
    applyCommon(node, spec.common);
    for (const NodeSpec& child : spec.children) {
        // Depth is passed on unchanged because it counts files, not tree levels.
        Node* c = buildNode(child, file, depth);
        if (!c) return nullptr;
        // The z order comes from the child's spec in this file. For a ProjectNode child, a "z" on
        // the nested file's root has no effect.
        node->addChild(c, saturatingInt(double(number(child.common, "z", 0))));
    }
    return node;
}

Node* LayoutReader::build(const LayoutDocument& doc) { return buildNode(doc.root, doc.path, 0); }

Node* LayoutReader::createNode(const std::string& path) {
    auto doc = load(path);
    return doc ? build(*doc) : nullptr;
}

// The returned timeline's pointer aims at doc->timeline but shares ownership of the whole
// document, so the spec stays valid after a purge and nothing is copied.
ActionTimeline* LayoutReader::createTimeline(const std::string& path) {
    auto doc = load(path);
    if (!doc) return nullptr;
    return ActionTimeline::create(std::shared_ptr<const TimelineSpec>(doc, &doc->timeline));
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::LayoutReader", engine::ResetRank::kLayout,
                                                        &engine::LayoutReader::purgeCache};
