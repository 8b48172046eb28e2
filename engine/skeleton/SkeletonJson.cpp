/*
 * Turns skeleton JSON into SkeletonData. load fetches the bytes and hands them to parse, which
 * builds the JSON tree and lets a Reader walk it once, section by section, filling a fresh
 * SkeletonData. The sections are read in a fixed order because later ones store indices of earlier
 * ones: bones, slots, skins, mesh links, events, then animations. Helpers supply a fallback for a
 * missing member and throw BadSkeleton for one of the wrong type; parse catches that, logs it and
 * returns null, so a half-read skeleton does not get out.
 */
#include "engine/skeleton/SkeletonJson.h"

#include "engine/base/NumberCast.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {

using rapidjson::Value;

// Thrown inside the reader only; parse() turns it into a log line and null.
struct BadSkeleton : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The fallback covers only an absent member or a value that is not an object. A member that is
// present with another type, null included, is a load error.
float number(const Value& object, const char* key, float fallback) {
    if (!object.IsObject()) return fallback;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return fallback;
    if (!it->value.IsNumber()) throw BadSkeleton(std::string("\"") + key + "\" is not a number");
    return it->value.GetFloat();
}

int integer(const Value& object, const char* key, int fallback) {
    if (!object.IsObject()) return fallback;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return fallback;
    if (!it->value.IsNumber()) throw BadSkeleton(std::string("\"") + key + "\" is not a number");
    // A value such as 3000000000 or 2.5 is a number but not an int to rapidjson, so it takes the
    // double path; `key` is passed along with it.
    return it->value.IsInt() ? it->value.GetInt() : saturatingIntFromFile(it->value.GetDouble(), key);
}

// Unlike number(), a null counts as absent here, so an attachment key with "name": null reads as
// the empty name that shows nothing.
std::string text(const Value& object, const char* key, const std::string& fallback = "") {
    if (!object.IsObject()) return fallback;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || it->value.IsNull()) return fallback;
    if (!it->value.IsString()) throw BadSkeleton(std::string("\"") + key + "\" is not a string");
    return it->value.GetString();
}

// The pointer leads into the parsed document and lasts only as long as it does. Null means either
// no such member or that `object` is not an object, so callers that care about the shape check it
// themselves.
const Value* member(const Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Takes RRGGBB or RRGGBBAA, alpha being 1 when left out. For example "ff800040" gives r = 1, g =
// 128/255 or about 0.50, b = 0 and a = 64/255 or about 0.25.
SkeletonColor parseColor(const std::string& hex) {
    SkeletonColor c;
    auto channel = [&](size_t at) {
        if (hex.size() < at + 2) return 1.0f;
        char buf[3] = {hex[at], hex[at + 1], 0};
        char* end = nullptr;
        long v = std::strtol(buf, &end, 16);
        // strtol stops at the first character it can't use, so "1g" ends after one character and
        // is refused instead of being read as 1.
        if (end != buf + 2) throw BadSkeleton("bad colour \"" + hex + "\"");
        return static_cast<float>(v) / 255.0f;
    };
    if (hex.size() != 6 && hex.size() != 8) throw BadSkeleton("bad colour \"" + hex + "\"");
    c.r = channel(0);
    c.g = channel(2);
    c.b = channel(4);
    c.a = hex.size() == 8 ? channel(6) : 1.0f;
    return c;
}

// "curve": "stepped", a bezier as [cx1, cy1, cx2, cy2], or cx1 as a number
// with "c2", "c3" and "c4" beside it; anything else moves straight. Control x
// values are kept within 0..1 so time never runs backwards.
CurveType curveOf(const Value& key, KeyCurve& bezier) {
    // `bezier` is written only when the result is Bezier; otherwise the key keeps its default
    // control points.
    const Value* curve = member(key, "curve");
    if (!curve) return CurveType::Linear;
    if (curve->IsString()) {
        // A string other than "stepped" is taken as a straight move, whereas an array of the wrong
        // length or a null ends in the throw below.
        return std::string(curve->GetString()) == "stepped" ? CurveType::Stepped : CurveType::Linear;
    }
    float c[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    if (curve->IsArray() && curve->Size() == 4) {
        for (rapidjson::SizeType i = 0; i < 4; ++i) {
            if (!(*curve)[i].IsNumber()) throw BadSkeleton("a bezier curve needs four numbers");
            c[i] = (*curve)[i].GetFloat();
        }
    } else if (curve->IsNumber()) {
        // Members left out take the values of a straight line's ends. So "curve": 0.25 with "c3":
        // 0.75 gives the control points (0.25, 0) and (0.75, 1).
        c[0] = curve->GetFloat();
        c[1] = number(key, "c2", 0.0f);
        c[2] = number(key, "c3", 1.0f);
        c[3] = number(key, "c4", 1.0f);
    } else {
        throw BadSkeleton("a curve is \"stepped\" or a bezier");
    }
    // Only the x values are clamped, because KeyCurve::at searches for x by halving and needs it
    // to rise throughout. The y values may leave 0..1, which lets a key overshoot its target and
    // come back.
    bezier = KeyCurve{std::clamp(c[0], 0.0f, 1.0f), c[1], std::clamp(c[2], 0.0f, 1.0f), c[3]};
    return CurveType::Bezier;
}

// The latest "time" anywhere inside an animation: its duration.
float latestTime(const Value& v) {
    // Walks the whole tree, so the nesting of timelines doesn't matter. Starting at 0 means an
    // animation without keys lasts 0 seconds. A "time" member that is not a number, such as a bone
    // of that name, is searched like the others.
    float latest = 0.0f;
    if (v.IsObject()) {
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            if (std::string(it->name.GetString()) == "time" && it->value.IsNumber()) {
                latest = std::max(latest, it->value.GetFloat());
            } else {
                latest = std::max(latest, latestTime(it->value));
            }
        }
    } else if (v.IsArray()) {
        for (const Value& e : v.GetArray()) latest = std::max(latest, latestTime(e));
    }
    return latest;
}

// Holds the state of one read: the skeleton being filled and the load scale. A throw leaves the
// skeleton partly filled, so the caller has to discard it.
class Reader {
public:
    Reader(SkeletonData& data, float scale) : d_(data), scale_(scale) {}

    void read(const Value& root) {
        if (!root.IsObject()) throw BadSkeleton("the top level is not an object");
        if (const Value* header = member(root, "skeleton")) {
            d_.width = number(*header, "width", 0.0f) * scale_;
            d_.height = number(*header, "height", 0.0f) * scale_;
        }
        // The order matters. Slots and mesh weights refer to bones, skins to slots, and animations
        // to all of these and to events. Links are resolved before animations because deform keys
        // need the size of a linked mesh.
        readBones(root);
        readSlots(root);
        readSkins(root);
        linkMeshes();
        readEvents(root);
        readAnimations(root);
    }

private:
    // Turns the finder's -1 into a load error, so a bone index that gets stored is one that
    // exists. slotIndex does the same for slots.
    int boneIndex(const std::string& name) const {
        int i = d_.findBone(name);
        if (i < 0) throw BadSkeleton("unknown bone \"" + name + "\"");
        return i;
    }
    int slotIndex(const std::string& name) const {
        int i = d_.findSlot(name);
        if (i < 0) throw BadSkeleton("unknown slot \"" + name + "\"");
        return i;
    }

    void readBones(const Value& root) {
        const Value* bones = member(root, "bones");
        if (!bones) return;
        if (!bones->IsArray()) throw BadSkeleton("\"bones\" is not an array");
        for (const Value& b : bones->GetArray()) {
            BoneData bone;
            bone.name = text(b, "name");
            if (bone.name.empty()) throw BadSkeleton("a bone has no name");
            std::string parent = text(b, "parent");
            // Only bones already read can be found, so a parent listed after its child is a load
            // error. This is what keeps parents ahead of children in the list.
            bone.parent = parent.empty() ? -1 : boneIndex(parent);
            // Lengths and positions take the load scale, while rotation and the scale factors stay
            // as written. At a load scale of 0.5, an x of 40 becomes 20 and a scaleX of 2 stays 2.
            bone.length = number(b, "length", 0.0f) * scale_;
            bone.x = number(b, "x", 0.0f) * scale_;
            bone.y = number(b, "y", 0.0f) * scale_;
            bone.rotation = number(b, "rotation", 0.0f);
            bone.scaleX = number(b, "scaleX", 1.0f);
            bone.scaleY = number(b, "scaleY", 1.0f);
            d_.bones.push_back(std::move(bone));
        }
    }

    void readSlots(const Value& root) {
        const Value* slots = member(root, "slots");
        if (!slots) return;
        if (!slots->IsArray()) throw BadSkeleton("\"slots\" is not an array");
        for (const Value& s : slots->GetArray()) {
            SlotData slot;
            slot.name = text(s, "name");
            // A slot without a "bone" fails here as well: the missing name reads as empty, and
            // readBones lets no bone have an empty name.
            slot.bone = boneIndex(text(s, "bone"));
            std::string color = text(s, "color");
            if (!color.empty()) slot.color = parseColor(color);
            slot.attachment = text(s, "attachment");
            d_.slots.push_back(std::move(slot));
        }
    }

    void readSkinAttachments(SkinData& skin, const Value& bySlot) {
        if (!bySlot.IsObject()) throw BadSkeleton("skin \"" + skin.name + "\" is not an object");
        for (auto s = bySlot.MemberBegin(); s != bySlot.MemberEnd(); ++s) {
            int slot = slotIndex(s->name.GetString());
            if (!s->value.IsObject()) throw BadSkeleton("bad attachments of a skin slot");
            for (auto a = s->value.MemberBegin(); a != s->value.MemberEnd(); ++a) {
                AttachmentData att;
                // The name falls back to the entry's key and the path to the name. An entry "head"
                // with "name": "hero/head" and no path gets "hero/head" for both.
                att.name = text(a->value, "name", a->name.GetString());
                att.type = text(a->value, "type", "region");
                att.path = text(a->value, "path", att.name);
                att.x = number(a->value, "x", 0.0f) * scale_;
                att.y = number(a->value, "y", 0.0f) * scale_;
                att.rotation = number(a->value, "rotation", 0.0f);
                att.width = number(a->value, "width", 0.0f) * scale_;
                att.height = number(a->value, "height", 0.0f) * scale_;
                if (att.type == "mesh") readMesh(att, a->value);
                // Only the names are noted here, since the parent may come later in the file or
                // sit in a skin not read yet; linkMeshes fills in the geometry.
                if (att.type == "linkedmesh") {
                    att.parentMesh = text(a->value, "parent");
                    att.parentSkin = text(a->value, "skin");
                    if (att.parentMesh.empty()) throw BadSkeleton("linked mesh \"" + att.name + "\" names no parent");
                }
                // Stored under the entry's key, not att.name, because slots, linked meshes and
                // deform timelines refer to an attachment by that key. emplace keeps the first
                // entry if a key appears twice.
                skin.attachments[slot].emplace(a->name.GetString(), std::move(att));
            }
        }
    }

    // A missing list comes back empty, so the caller decides whether that is an error: readMesh
    // refuses a mesh without "uvs" but accepts one without "triangles".
    static std::vector<float> numbers(const Value& object, const char* key) {
        const Value* list = member(object, key);
        if (!list) return {};
        if (!list->IsArray()) throw BadSkeleton(std::string("\"") + key + "\" is not an array");
        std::vector<float> out;
        out.reserve(list->Size());
        for (const Value& v : list->GetArray()) {
            if (!v.IsNumber()) throw BadSkeleton(std::string("\"") + key + "\" holds a non-number");
            out.push_back(v.GetFloat());
        }
        return out;
    }

    // "uvs" (a pair per vertex), "triangles" (vertex indices, three per
    // triangle) and "vertices": x, y per vertex when it has as many numbers
    // as "uvs", else per vertex a bone count followed by (bone, x, y, weight)
    // for each of those bones.
    void readMesh(AttachmentData& att, const Value& mesh) {
        const std::string what = "mesh \"" + att.name + "\"";
        att.uvs = numbers(mesh, "uvs");
        const size_t count = att.uvs.size() / 2;
        // The upper limit keeps vertex indices within the uint16_t that triangles are stored in.
        if (count == 0 || att.uvs.size() % 2 != 0 || count > 65535) {
            throw BadSkeleton(what + " needs texture coordinates in pairs, at most 65535 vertices");
        }
        for (float t : numbers(mesh, "triangles")) {
            // The range is checked first so that the casts to int and uint16_t only see values
            // that fit. The last test refuses fractions: 2.5 becomes 2 and no longer matches.
            if (t < 0 || t >= static_cast<float>(count) || t != static_cast<float>(static_cast<int>(t))) {
                throw BadSkeleton(what + " has a triangle corner that is not one of its vertices");
            }
            att.triangles.push_back(static_cast<uint16_t>(t));
        }
        if (att.triangles.size() % 3 != 0) throw BadSkeleton(what + " has a partial triangle");
        std::vector<float> v = numbers(mesh, "vertices");
        // Equal counts can't be a valid weighted mesh: that needs at least five numbers per
        // vertex, a count and one group of four, against two in "uvs".
        if (v.size() == att.uvs.size()) {
            for (float& f : v) f *= scale_;
            att.vertices = std::move(v);
            return;
        }
        size_t at = 0;
        // `at` walks the flat list. For a first vertex of 2, 0, 10, 0, 0.5, 1, 5, 0, 0.5 the count
        // moves it to 1 and two groups of four move it to 9. The vertex adds weights 0 and 1 and
        // starts at 0, so the next vertex starts at 2.
        for (size_t vertex = 0; vertex < count; ++vertex) {
            if (at >= v.size()) throw BadSkeleton(what + " has fewer vertices than texture coordinates");
            const float bones = v[at++];
            // Checks that all of this vertex's groups are in the list before any is read. The
            // range test comes first, so the cast works on a small positive number.
            if (bones < 1 || bones > 64 || at + static_cast<size_t>(bones) * 4 > v.size()) {
                throw BadSkeleton(what + " has a malformed weighted vertex");
            }
            att.weightStarts.push_back(static_cast<uint32_t>(att.weights.size()));
            for (int i = 0; i < static_cast<int>(bones); ++i, at += 4) {
                const float bone = v[at];
                // The weights refer to bones by their index in the file, which is also their index
                // in d_.bones, so the bones must have been read by now.
                if (bone < 0 || bone >= static_cast<float>(d_.bones.size())) {
                    throw BadSkeleton(what + " is weighted to a bone the skeleton lacks");
                }
                // Only the position takes the load scale; the weight is a share and stays as
                // written.
                att.weights.push_back(
                    MeshWeight{static_cast<int>(bone), v[at + 1] * scale_, v[at + 2] * scale_, v[at + 3]});
            }
        }
        if (at != v.size()) throw BadSkeleton(what + " has more vertices than texture coordinates");
        // One closing entry, so that weightStarts[k + 1] exists for the last vertex too. The list
        // ends up with one more entry than there are vertices.
        att.weightStarts.push_back(static_cast<uint32_t>(att.weights.size()));
    }

    // Linked meshes share their parent's geometry; a parent that is missing
    // (or itself unresolved) is a load error.
    void linkMeshes() {
        for (SkinData& skin : d_.skins) {
            for (auto& [slot, byName] : skin.attachments) {
                for (auto& [key, att] : byName) {
                    if (att.type != "linkedmesh") continue;
                    // Without a parent skin the mesh is sought in the linked mesh's own skin. In
                    // both cases it must belong to the same slot.
                    const SkinData* owner = att.parentSkin.empty() ? &skin : d_.findSkin(att.parentSkin);
                    const AttachmentData* parent = nullptr;
                    if (owner) {
                        auto inSlot = owner->attachments.find(slot);
                        if (inSlot != owner->attachments.end()) {
                            auto found = inSlot->second.find(att.parentMesh);
                            // Only a plain mesh is accepted, not another linked mesh. No link
                            // waits on another one, so the order in which skins and slots are
                            // visited makes no difference.
                            if (found != inSlot->second.end() && found->second.type == "mesh") parent = &found->second;
                        }
                    }
                    if (!parent)
                        throw BadSkeleton("linked mesh \"" + key + "\" has no parent mesh \"" + att.parentMesh + "\"");
                    // Copies geometry that already carries the load scale, so it must not be
                    // scaled again. The linked mesh keeps its own name, path and size, which is
                    // how it shows another picture on the same shape.
                    att.uvs = parent->uvs;
                    att.triangles = parent->triangles;
                    att.vertices = parent->vertices;
                    att.weights = parent->weights;
                    att.weightStarts = parent->weightStarts;
                }
            }
        }
    }

    void readSkins(const Value& root) {
        const Value* skins = member(root, "skins");
        if (!skins) return;
        if (skins->IsObject()) { // 3.7 and earlier: skin name -> slots
            for (auto it = skins->MemberBegin(); it != skins->MemberEnd(); ++it) {
                SkinData skin;
                skin.name = it->name.GetString();
                readSkinAttachments(skin, it->value);
                d_.skins.push_back(std::move(skin));
            }
        } else if (skins->IsArray()) { // 3.8 and later: [{name, attachments}]
            for (const Value& s : skins->GetArray()) {
                SkinData skin;
                skin.name = text(s, "name");
                // A skin without attachments is still added, so a lookup by its name succeeds.
                if (const Value* att = member(s, "attachments")) readSkinAttachments(skin, *att);
                d_.skins.push_back(std::move(skin));
            }
        } else {
            throw BadSkeleton("\"skins\" is neither an object nor an array");
        }
    }

    void readEvents(const Value& root) {
        const Value* events = member(root, "events");
        if (!events) return;
        if (!events->IsObject()) throw BadSkeleton("\"events\" is not an object");
        for (auto it = events->MemberBegin(); it != events->MemberEnd(); ++it) {
            EventData e;
            e.name = it->name.GetString();
            // These are the defaults that an animation's event keys take for values they leave
            // out.
            e.intValue = integer(it->value, "int", 0);
            e.floatValue = number(it->value, "float", 0.0f);
            e.stringValue = text(it->value, "string");
            d_.events.push_back(std::move(e));
        }
    }

    BoneTimeline readBoneTimeline(int bone, BoneTimeline::Kind kind, const Value& keys) {
        if (!keys.IsArray()) throw BadSkeleton("a bone timeline is not an array");
        BoneTimeline t;
        t.bone = bone;
        t.kind = kind;
        for (const Value& k : keys.GetArray()) {
            BoneKey key;
            key.time = number(k, "time", 0.0f);
            key.curve = curveOf(k, key.bezier);
            switch (kind) {
                // "angle" wins over "value" when both are present. The inner call runs first
                // either way, so a "value" that is not a number is an error even beside a good
                // "angle".
                case BoneTimeline::Kind::Rotate: key.a = number(k, "angle", number(k, "value", 0.0f)); break;
                case BoneTimeline::Kind::Translate:
                    key.a = number(k, "x", 0.0f) * scale_;
                    key.b = number(k, "y", 0.0f) * scale_;
                    break;
                case BoneTimeline::Kind::Scale:
                    // Scale keys are factors, so a missing axis means 1 and the load scale is not
                    // applied, unlike the translation above, where a missing axis means 0.
                    key.a = number(k, "x", 1.0f);
                    key.b = number(k, "y", 1.0f);
                    break;
            }
            t.keys.push_back(key);
        }
        // Sorting makes the file's key order irrelevant, and the stable sort keeps keys with equal
        // times in file order.
        std::stable_sort(t.keys.begin(), t.keys.end(),
                         [](const BoneKey& l, const BoneKey& r) { return l.time < r.time; });
        return t;
    }

    void readAnimation(const std::string& name, const Value& a) {
        if (!a.IsObject()) throw BadSkeleton("animation \"" + name + "\" is not an object");
        AnimationData anim;
        anim.name = name;
        // Taken from the raw JSON and not from the keys kept below, so the times of timelines this
        // reader passes over count towards the duration too.
        anim.duration = latestTime(a);
        if (const Value* bones = member(a, "bones")) {
            for (auto b = bones->MemberBegin(); bones->IsObject() && b != bones->MemberEnd(); ++b) {
                int bone = boneIndex(b->name.GetString());
                if (const Value* k = member(b->value, "rotate"))
                    anim.boneTimelines.push_back(readBoneTimeline(bone, BoneTimeline::Kind::Rotate, *k));
                if (const Value* k = member(b->value, "translate"))
                    anim.boneTimelines.push_back(readBoneTimeline(bone, BoneTimeline::Kind::Translate, *k));
                if (const Value* k = member(b->value, "scale"))
                    anim.boneTimelines.push_back(readBoneTimeline(bone, BoneTimeline::Kind::Scale, *k));
            }
        }
        if (const Value* slots = member(a, "slots")) {
            for (auto s = slots->MemberBegin(); slots->IsObject() && s != slots->MemberEnd(); ++s) {
                int slot = slotIndex(s->name.GetString());
                // The colour keys may be stored under either name; "rgba" is looked at only when
                // "color" is absent.
                const Value* keys = member(s->value, "color");
                if (!keys) keys = member(s->value, "rgba");
                if (keys) anim.colorTimelines.push_back(readColorTimeline(slot, *keys));
                if (const Value* switches = member(s->value, "attachment")) {
                    anim.attachmentTimelines.push_back(readAttachmentTimeline(slot, *switches));
                }
            }
        }
        // "ffd" and "draworder" are accepted as other spellings of "deform" and "drawOrder", each
        // used only when the first is missing.
        const Value* deform = member(a, "deform");
        if (!deform) deform = member(a, "ffd");
        if (deform) readDeform(*deform, anim.deformTimelines);
        const Value* drawOrder = member(a, "drawOrder");
        if (!drawOrder) drawOrder = member(a, "draworder");
        if (drawOrder) anim.drawOrder = readDrawOrder(*drawOrder);
        if (const Value* events = member(a, "events")) {
            if (!events->IsArray()) throw BadSkeleton("the events of \"" + name + "\" are not an array");
            for (const Value& e : events->GetArray()) {
                std::string eventName = text(e, "name");
                int index = d_.findEvent(eventName);
                if (index < 0) throw BadSkeleton("unknown event \"" + eventName + "\"");
                // A key overrides the event's defaults one value at a time: with a default int of
                // 3 and string "hit", a key giving only "int": 5 carries 5 and "hit".
                const EventData& def = d_.events[static_cast<size_t>(index)];
                EventKey key;
                key.time = number(e, "time", 0.0f);
                key.event = index;
                key.intValue = integer(e, "int", def.intValue);
                key.floatValue = number(e, "float", def.floatValue);
                key.stringValue = text(e, "string", def.stringValue);
                anim.events.push_back(std::move(key));
            }
            std::stable_sort(anim.events.begin(), anim.events.end(),
                             [](const EventKey& l, const EventKey& r) { return l.time < r.time; });
        }
        d_.animations.push_back(std::move(anim));
    }

    SlotColorTimeline readColorTimeline(int slot, const Value& keys) {
        if (!keys.IsArray()) throw BadSkeleton("a colour timeline is not an array");
        SlotColorTimeline t;
        t.slot = slot;
        for (const Value& k : keys.GetArray()) {
            ColorKey key;
            key.time = number(k, "time", 0.0f);
            // The colour comes from "color", then "value", and a key with neither is opaque white.
            key.color = parseColor(text(k, "color", text(k, "value", "ffffffff")));
            key.curve = curveOf(k, key.bezier);
            t.keys.push_back(key);
        }
        return t;
    }

    SlotAttachmentTimeline readAttachmentTimeline(int slot, const Value& keys) {
        if (!keys.IsArray()) throw BadSkeleton("an attachment timeline is not an array");
        SlotAttachmentTimeline t;
        t.slot = slot;
        // A key without a name gets the empty one, which hides the slot's picture from that time
        // on.
        for (const Value& k : keys.GetArray()) t.keys.push_back({number(k, "time", 0.0f), text(k, "name")});
        std::stable_sort(t.keys.begin(), t.keys.end(),
                         [](const AttachmentKey& l, const AttachmentKey& r) { return l.time < r.time; });
        return t;
    }

    // skin -> slot -> mesh attachment -> keys. Only the default skin is drawn, so only its keys are kept; a key
    // of another skin is still read and checked.
    void readDeform(const Value& skins, std::vector<DeformTimeline>& out) {
        if (!skins.IsObject()) throw BadSkeleton("a deform timeline is not an object");
        for (auto sk = skins.MemberBegin(); sk != skins.MemberEnd(); ++sk) {
            const SkinData* skin = d_.findSkin(sk->name.GetString());
            if (!skin)
                throw BadSkeleton(std::string("a deform timeline names the unknown skin \"") + sk->name.GetString() +
                                  "\"");
            if (!sk->value.IsObject()) throw BadSkeleton("a deform timeline is not an object");
            for (auto sl = sk->value.MemberBegin(); sl != sk->value.MemberEnd(); ++sl) {
                const int slot = slotIndex(sl->name.GetString());
                if (!sl->value.IsObject()) throw BadSkeleton("a deform timeline is not an object");
                for (auto at = sl->value.MemberBegin(); at != sl->value.MemberEnd(); ++at) {
                    // The keys are read before the skin is checked, so a mistake in another skin's
                    // timeline still fails the load even though the result is dropped.
                    DeformTimeline t = readDeformKeys(*skin, slot, at->name.GetString(), at->value);
                    if (skin->name == "default") out.push_back(std::move(t));
                }
            }
        }
    }

    DeformTimeline readDeformKeys(const SkinData& skin, int slot, const std::string& name, const Value& keys) {
        const AttachmentData* mesh = nullptr;
        if (auto bySlot = skin.attachments.find(slot); bySlot != skin.attachments.end()) {
            if (auto found = bySlot->second.find(name); found != bySlot->second.end()) mesh = &found->second;
        }
        // A linked mesh counts as a mesh here, which works because linkMeshes has already given it
        // its geometry.
        if (!mesh || !mesh->isMesh())
            throw BadSkeleton("a deform timeline names \"" + name + "\", which is not a mesh");
        if (!keys.IsArray()) throw BadSkeleton("a deform timeline is not an array");
        // The number of offsets a key holds, an x and a y for each moving point. An unweighted
        // mesh of 4 vertices needs 8; a weighted one with 6 weights needs 12, however many
        // vertices share them.
        const size_t count = mesh->isWeighted() ? mesh->weights.size() * 2 : mesh->vertices.size();
        DeformTimeline t;
        t.slot = slot;
        t.attachment = name;
        for (const Value& k : keys.GetArray()) {
            DeformKey key;
            key.time = number(k, "time", 0.0f);
            key.curve = curveOf(k, key.bezier);
            // Each key starts as a full list of zeros, so all keys of a timeline have the same
            // length and a key without "vertices" means the undeformed mesh.
            key.offsets.assign(count, 0.0f);
            if (const Value* vertices = member(k, "vertices")) {
                if (!vertices->IsArray()) throw BadSkeleton("deform vertices are not an array");
                const int start = integer(k, "offset", 0);
                // The sign is tested before the cast, as a negative start would turn into a huge
                // size_t.
                if (start < 0 || static_cast<size_t>(start) + vertices->Size() > count) {
                    throw BadSkeleton("deform vertices run past the mesh \"" + name + "\"");
                }
                size_t at = static_cast<size_t>(start);
                // The file gives only the stretch that differs from zero. With a count of 8, an
                // offset of 2, vertices 1, 2, 3 and a load scale of 1, the key becomes 0, 0, 1, 2,
                // 3, 0, 0, 0.
                for (const Value& v : vertices->GetArray()) {
                    if (!v.IsNumber()) throw BadSkeleton("a deform vertex is not a number");
                    key.offsets[at++] = v.GetFloat() * scale_;
                }
            }
            t.keys.push_back(std::move(key));
        }
        std::stable_sort(t.keys.begin(), t.keys.end(),
                         [](const DeformKey& l, const DeformKey& r) { return l.time < r.time; });
        return t;
    }

    // Each key moves some slots by an offset from their set-up place, in set-up order; the slots it does not
    // name fill the places left, keeping their order. A key that names a slot twice, out of order, or moves one
    // off the list or onto another's place is a load error.
    std::vector<DrawOrderKey> readDrawOrder(const Value& keys) {
        if (!keys.IsArray()) throw BadSkeleton("a draw-order timeline is not an array");
        const int count = static_cast<int>(d_.slots.size());
        std::vector<DrawOrderKey> out;
        for (const Value& k : keys.GetArray()) {
            DrawOrderKey key;
            key.time = number(k, "time", 0.0f);
            const Value* offsets = member(k, "offsets");
            if (offsets && !offsets->IsArray()) throw BadSkeleton("draw-order offsets are not an array");
            // Without offsets the order stays empty, which stands for the set-up order.
            if (offsets && !offsets->Empty()) {
                // -1 marks a free place. With slots 0 to 3 and slot 0 moved by 2, place 2 gets
                // slot 0 and slots 1, 2 and 3 are left over. Filling the free places from the back
                // gives 1, 2, 0, 3.
                std::vector<int> order(static_cast<size_t>(count), -1);
                std::vector<int> unchanged;
                int next = 0; // the next slot in set-up order not yet placed
                for (const Value& o : offsets->GetArray()) {
                    const int slot = slotIndex(text(o, "slot"));
                    // `next` is one past the slot handled last, so this catches a slot named twice
                    // as well as one out of order.
                    if (slot < next) throw BadSkeleton("draw-order offsets are not in slot order");
                    while (next < slot) unchanged.push_back(next++);
                    const int place = slot + integer(o, "offset", 0);
                    if (place < 0 || place >= count || order[static_cast<size_t>(place)] != -1) {
                        throw BadSkeleton("a draw-order offset moves slot \"" +
                                          d_.slots[static_cast<size_t>(slot)].name + "\" to a place that is not free");
                    }
                    order[static_cast<size_t>(place)] = next++;
                }
                while (next < count) unchanged.push_back(next++);
                // Goes from the last place to the first because the leftover slots are taken from
                // the end of their list; together this keeps them in set-up order.
                for (int i = count - 1; i >= 0; --i) {
                    if (order[static_cast<size_t>(i)] != -1) continue;
                    if (unchanged.empty()) throw BadSkeleton("draw-order offsets leave a place empty");
                    order[static_cast<size_t>(i)] = unchanged.back();
                    unchanged.pop_back();
                }
                key.order = std::move(order);
            }
            out.push_back(std::move(key));
        }
        std::stable_sort(out.begin(), out.end(),
                         [](const DrawOrderKey& l, const DrawOrderKey& r) { return l.time < r.time; });
        return out;
    }

    void readAnimations(const Value& root) {
        const Value* animations = member(root, "animations");
        if (!animations) return;
        if (!animations->IsObject()) throw BadSkeleton("\"animations\" is not an object");
        // Animations keep their file order, and if two share a name, findAnimation returns the
        // first.
        for (auto it = animations->MemberBegin(); it != animations->MemberEnd(); ++it) {
            readAnimation(it->name.GetString(), it->value);
        }
    }

    SkeletonData& d_;
    // Applied to positions, lengths and sizes as they are read. Angles, scale factors, texture
    // coordinates and mesh weights are left alone.
    float scale_;
};

} // namespace

// `where` is kept as the skeleton's name and used in the log lines, so it should say where the
// JSON came from.
SkeletonDataPtr SkeletonJson::parse(const std::string& json, float scale, const std::string& where) {
    rapidjson::Document doc;
    // The length is passed along, so the parser doesn't depend on a terminating zero.
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError()) {
        logError("skeleton %s: not JSON (%s at %zu)", where.c_str(), rapidjson::GetParseError_En(doc.GetParseError()),
                 doc.GetErrorOffset());
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->name = where;
    try {
        // Only BadSkeleton is caught; another exception, such as running out of memory, passes
        // through to the caller.
        Reader(*data, scale).read(doc);
    } catch (const BadSkeleton& e) {
        logError("skeleton %s: %s", where.c_str(), e.what());
        return nullptr;
    }
    return data;
}

SkeletonDataPtr SkeletonJson::load(const std::string& path, float scale) {
    std::vector<std::uint8_t> bytes;
    // The path is tested first, so one that is refused never reaches getContents. Both failures
    // share the same log line.
    if (!FileUtils::isSafeRelativePath(path) || !FileUtils::getInstance()->getContents(path, bytes)) {
        logError("skeleton %s: can not read the file", path.c_str());
        return nullptr;
    }
    // The path doubles as the skeleton's name. An empty file gets this far and is then refused by
    // parse, as it is not valid JSON.
    return parse(std::string(bytes.begin(), bytes.end()), scale, path);
}

} // namespace engine
