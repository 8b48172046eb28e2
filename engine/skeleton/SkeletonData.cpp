/*
 * Looks up the parts of a skeleton by name and eases between animation keys. The finders share one
 * linear search, and setupAttachment chains them to get from a slot to its picture in the default
 * skin.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {
namespace {

// With duplicate names the first one wins.
template <typename T>
int indexByName(const std::vector<T>& items, const std::string& name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

} // namespace

const AnimationData* SkeletonData::findAnimation(const std::string& animation) const {
    int i = indexByName(animations, animation);
    return i < 0 ? nullptr : &animations[static_cast<size_t>(i)];
}

int SkeletonData::findBone(const std::string& bone) const { return indexByName(bones, bone); }
int SkeletonData::findSlot(const std::string& slot) const { return indexByName(slots, slot); }
int SkeletonData::findEvent(const std::string& event) const { return indexByName(events, event); }

const SkinData* SkeletonData::findSkin(const std::string& skin) const {
    int i = indexByName(skins, skin);
    return i < 0 ? nullptr : &skins[static_cast<size_t>(i)];
}

// Null also covers a bad slot index, a slot with no attachment name and a name the default skin
// lacks for that slot.
const AttachmentData* SkeletonData::setupAttachment(int slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) return nullptr;
    const std::string& name = slots[static_cast<size_t>(slot)].attachment;
    if (name.empty()) return nullptr;
    const SkinData* skin = findSkin("default");
    if (!skin) return nullptr;
    auto bySlot = skin->attachments.find(slot);
    if (bySlot == skin->attachments.end()) return nullptr;
    auto it = bySlot->second.find(name);
    return it == bySlot->second.end() ? nullptr : &it->second;
}

float KeyCurve::at(float f) const {
    if (f <= 0.0f) return 0.0f;
    if (f >= 1.0f) return 1.0f;
    // x(s) rises from 0 to 1 with s when both control x are in 0..1 (the
    // reader keeps them there), so the s giving x = f is found by halving.
    auto bez = [](float s, float p1, float p2) {
        const float u = 1.0f - s;
        return 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s;
    };
    float lo = 0.0f, hi = 1.0f, s = f;
    // Each pass halves the range holding s, leaving it about 2^-24 wide. With controls (0, 0) and
    // (0, 1), x(s) is s cubed, so f = 0.125 settles at s = 0.5 and the result is 0.375 + 0.125 =
    // 0.5.
    for (int i = 0; i < 24; ++i) {
        s = (lo + hi) / 2;
        (bez(s, cx1, cx2) < f ? lo : hi) = s;
    }
    return bez((lo + hi) / 2, cy1, cy2);
}

} // namespace engine
