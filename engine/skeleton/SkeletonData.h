#pragma once
// Skeleton data: the setup pose, slots, skins (attachment boxes and meshes),
// events and animations of one skeleton, as read from skeleton JSON or built in
// code (SkeletonBuilder). Immutable once built and shared by every animation
// node made from it; the game's skeleton cache keeps it alive.
//
// Units: positions in skeleton units (points, after the load scale), rotations
// in degrees counter-clockwise as in the file, times in seconds.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SkeletonColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const SkeletonColor&) const = default;
};

struct BoneData {
    std::string name;
    int parent = -1; // index into SkeletonData::bones, -1 for the root
    float length = 0.0f;
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    SkeletonColor color;
    std::string attachment; // set-up attachment, may be empty
};

// One bone's share of a weighted mesh vertex: the vertex as the bone sees it
// and how much of it follows that bone.
struct MeshWeight {
    int bone = 0;
    float x = 0.0f, y = 0.0f;
    float weight = 0.0f;
};

// What a skin says about one attachment: its box (regions), its mesh
// (meshes), and the atlas region its picture comes from.
struct AttachmentData {
    std::string name;
    std::string type = "region"; // region, mesh, linkedmesh, boundingbox, point, ...
    std::string path; // the atlas region; the attachment's name when the file names none
    float x = 0.0f, y = 0.0f, rotation = 0.0f;
    float width = 0.0f, height = 0.0f;

    // Meshes. Texture coordinates are fractions of the original (untrimmed)
    // picture, u to the right and v down from its top, one pair per vertex.
    // An unweighted mesh has x, y per vertex in its slot's bone space; a
    // weighted one lists every vertex's bones in `weights`, vertex k's from
    // weightStarts[k] up to weightStarts[k + 1].
    std::vector<float> uvs;
    std::vector<uint16_t> triangles;
    std::vector<float> vertices;
    std::vector<MeshWeight> weights;
    std::vector<uint32_t> weightStarts;
    // A linked mesh takes the geometry of the mesh it names (in this skin,
    // or in `parentSkin`); resolved when the file is read.
    std::string parentMesh, parentSkin;

    bool isMesh() const { return type == "mesh" || type == "linkedmesh"; }
    bool isWeighted() const { return !weightStarts.empty(); }
    size_t meshVertexCount() const { return uvs.size() / 2; }
};

struct SkinData {
    std::string name;
    // slot index -> attachment name -> data
    std::map<int, std::map<std::string, AttachmentData>> attachments;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// One event key of an animation. Values start as the event's defaults.
struct EventKey {
    float time = 0.0f;
    int event = 0; // index into SkeletonData::events
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// How a key moves to the next: straight, held until the next key, or along a
// cubic bezier from (0, 0) to (1, 1) through the control points (cx1, cy1)
// and (cx2, cy2), x being the fraction of the time between the keys and y the
// fraction of the change.
enum class CurveType { Linear, Stepped, Bezier };

struct KeyCurve {
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f;
    // The fraction of the change at a fraction of the time (both 0..1 at the ends).
    float at(float timeFraction) const;
};

struct BoneKey {
    float time = 0.0f;
    float a = 0.0f, b = 0.0f; // rotate: a = angle; translate / scale: (a, b) = (x, y)
    CurveType curve = CurveType::Linear; // how this key moves to the next
    KeyCurve bezier; // with CurveType::Bezier
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    int bone = 0;
    Kind kind = Kind::Rotate;
    std::vector<BoneKey> keys; // sorted by time
};

struct ColorKey {
    float time = 0.0f;
    SkeletonColor color;
    CurveType curve = CurveType::Linear;
    KeyCurve bezier;
};

struct SlotColorTimeline {
    int slot = 0;
    std::vector<ColorKey> keys;
};

// A slot's picture switches at each key and holds until the next; an empty
// name shows nothing.
struct AttachmentKey {
    float time = 0.0f;
    std::string name;
};

struct SlotAttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys; // sorted by time
};

// Offsets added to a mesh's coordinates (an unweighted mesh's x, y per
// vertex, a weighted one's x, y per weight), eased between keys along their
// curves; every key holds the whole list (what the file leaves out is 0).
struct DeformKey {
    float time = 0.0f;
    std::vector<float> offsets;
    CurveType curve = CurveType::Linear;
    KeyCurve bezier;
};

// Applies while the slot shows that attachment of the default skin.
struct DeformTimeline {
    int slot = 0;
    std::string attachment;
    std::vector<DeformKey> keys; // sorted by time
};

// From each key on, the slots draw in this order (slot indices, every slot
// once); an empty order is the set-up order.
struct DrawOrderKey {
    float time = 0.0f;
    std::vector<int> order;
};

struct AnimationData {
    std::string name;
    float duration = 0.0f;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotColorTimeline> colorTimelines;
    std::vector<SlotAttachmentTimeline> attachmentTimelines;
    std::vector<DeformTimeline> deformTimelines;
    std::vector<DrawOrderKey> drawOrder; // sorted by time; empty when the animation keeps the set-up order
    std::vector<EventKey> events; // sorted by time; equal times keep file order
};

class SkeletonData {
public:
    std::string name; // file it came from, for log lines
    float width = 0.0f, height = 0.0f; // from the file's header, after scale
    std::vector<BoneData> bones; // parents come before children
    std::vector<SlotData> slots; // in drawing order
    std::vector<SkinData> skins;
    std::vector<EventData> events;
    std::vector<AnimationData> animations;

    const AnimationData* findAnimation(const std::string& animation) const;
    int findBone(const std::string& bone) const; // -1 when absent
    int findSlot(const std::string& slot) const; // -1 when absent
    int findEvent(const std::string& event) const; // -1 when absent
    const SkinData* findSkin(const std::string& skin) const;
    // The attachment a slot shows in the set-up pose of the default skin, or null.
    const AttachmentData* setupAttachment(int slot) const;
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

} // namespace engine
