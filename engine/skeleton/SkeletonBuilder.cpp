/*
 * Builds a skeleton step by step in memory, each call adding to one shared SkeletonData and
 * returning the builder so calls can be chained. Names are turned into indices at once, so a bone,
 * slot or event must be added before a call refers to it, and keys go to the animation started
 * last. A bad name goes through fail, which logs it and sets a flag that stays set; the chain runs
 * on, so later mistakes are logged too, and build then returns null.
 */
#include "engine/skeleton/SkeletonBuilder.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

SkeletonBuilder::SkeletonBuilder(std::string name) : data_(std::make_shared<SkeletonData>()) {
    data_->name = std::move(name);
}

void SkeletonBuilder::fail(const std::string& why) {
    logError("skeleton builder %s: %s", data_->name.c_str(), why.c_str());
    failed_ = true;
}

// The pointer leads into the animations vector and goes stale when animation() adds another, so
// callers use it within a single call and don't keep it.
AnimationData* SkeletonBuilder::current() {
    if (data_->animations.empty()) {
        fail("a key before any animation");
        return nullptr;
    }
    return &data_->animations.back();
}

SkeletonBuilder& SkeletonBuilder::size(float width, float height) {
    data_->width = width;
    data_->height = height;
    return *this;
}

SkeletonBuilder& SkeletonBuilder::bone(const std::string& name, const std::string& parent, float x, float y,
                                       float rotation, float scaleX, float scaleY) {
    BoneData b{name, -1, 0.0f, x, y, rotation, scaleX, scaleY};
    if (!parent.empty()) {
        // The parent is looked up before this bone is added, so a bone can't be its own parent and
        // parents end up ahead of their children.
        b.parent = data_->findBone(parent);
        if (b.parent < 0) fail("unknown parent bone \"" + parent + "\"");
    }
    data_->bones.push_back(std::move(b));
    return *this;
}

SkeletonBuilder& SkeletonBuilder::slot(const std::string& name, const std::string& bone, SkeletonColor color,
                                       const std::string& attachment) {
    int b = data_->findBone(bone);
    if (b < 0) fail("unknown bone \"" + bone + "\"");
    // An unknown bone gives -1; the slot is stored on bone 0 instead, so the index is not negative
    // while the rest of the chain runs. The result is dropped anyway, since fail was called.
    data_->slots.push_back(SlotData{name, std::max(b, 0), color, attachment});
    return *this;
}

SkeletonBuilder& SkeletonBuilder::region(const std::string& slot, const std::string& name, float width, float height,
                                         float x, float y) {
    int s = data_->findSlot(slot);
    if (s < 0) {
        fail("unknown slot \"" + slot + "\"");
        return *this;
    }
    // The default skin is made by the first region and reused by later ones. findSkin returns a
    // const pointer, hence the loop below to reach a skin that can be changed.
    if (!data_->findSkin("default")) data_->skins.push_back(SkinData{"default", {}});
    SkinData* skin = &data_->skins.front();
    for (SkinData& k : data_->skins) {
        if (k.name == "default") skin = &k;
    }
    // The name serves as map key, attachment name and atlas path. Adding the same name to the same
    // slot again replaces the earlier box.
    skin->attachments[s][name] = AttachmentData{name, "region", name, x, y, 0.0f, width, height};
    return *this;
}

SkeletonBuilder& SkeletonBuilder::event(const std::string& name, int intValue, float floatValue,
                                        const std::string& stringValue) {
    data_->events.push_back(EventData{name, intValue, floatValue, stringValue});
    return *this;
}

SkeletonBuilder& SkeletonBuilder::animation(const std::string& name, float duration) {
    AnimationData a;
    a.name = name;
    a.duration = duration;
    data_->animations.push_back(std::move(a));
    return *this;
}

SkeletonBuilder& SkeletonBuilder::eventAt(float time, const std::string& event) {
    AnimationData* a = current();
    if (!a) return *this;
    int e = data_->findEvent(event);
    if (e < 0) {
        fail("unknown event \"" + event + "\"");
        return *this;
    }
    const EventData& def = data_->events[static_cast<size_t>(e)];
    // The event's values are copied now, so the key keeps them as they stood when it was added.
    a->events.push_back(EventKey{time, e, def.intValue, def.floatValue, def.stringValue});
    std::stable_sort(a->events.begin(), a->events.end(),
                     [](const EventKey& l, const EventKey& r) { return l.time < r.time; });
    // A key past the end lengthens the animation: with a duration of 1.0, an event at 1.5 makes it
    // 1.5, while one at 0.4 leaves it at 1.0.
    a->duration = std::max(a->duration, time);
    return *this;
}

SkeletonBuilder& SkeletonBuilder::boneKeys(const std::string& bone, BoneTimeline::Kind kind,
                                           std::vector<BoneKey> keys) {
    AnimationData* a = current();
    if (!a) return *this;
    int b = data_->findBone(bone);
    if (b < 0) {
        fail("unknown bone \"" + bone + "\"");
        return *this;
    }
    std::stable_sort(keys.begin(), keys.end(), [](const BoneKey& l, const BoneKey& r) { return l.time < r.time; });
    // After the sort the last key is the latest. Its time must be read before the keys are moved
    // into the timeline below.
    if (!keys.empty()) a->duration = std::max(a->duration, keys.back().time);
    a->boneTimelines.push_back(BoneTimeline{b, kind, std::move(keys)});
    return *this;
}

SkeletonBuilder& SkeletonBuilder::rotate(const std::string& bone,
                                         const std::vector<std::pair<float, float>>& timeAngle) {
    std::vector<BoneKey> keys;
    // The angle goes in `a` and `b` is unused for rotation. The curve keeps its default, so {{0,
    // 0}, {1, 90}} turns evenly and stands at 45 after half a second.
    for (const auto& [t, angle] : timeAngle) keys.push_back(BoneKey{t, angle, 0.0f});
    return boneKeys(bone, BoneTimeline::Kind::Rotate, std::move(keys));
}

SkeletonBuilder& SkeletonBuilder::translate(const std::string& bone, const std::vector<BoneKey>& keys) {
    return boneKeys(bone, BoneTimeline::Kind::Translate, keys);
}

SkeletonBuilder& SkeletonBuilder::scale(const std::string& bone, const std::vector<BoneKey>& keys) {
    return boneKeys(bone, BoneTimeline::Kind::Scale, keys);
}

SkeletonBuilder& SkeletonBuilder::color(const std::string& slot, const std::vector<ColorKey>& keys) {
    AnimationData* a = current();
    if (!a) return *this;
    int s = data_->findSlot(slot);
    if (s < 0) {
        fail("unknown slot \"" + slot + "\"");
        return *this;
    }
    SlotColorTimeline t{s, keys};
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const ColorKey& l, const ColorKey& r) { return l.time < r.time; });
    if (!t.keys.empty()) a->duration = std::max(a->duration, t.keys.back().time);
    a->colorTimelines.push_back(std::move(t));
    return *this;
}

// Hands out the builder's own object, not a copy, so the skeleton has to be complete by this call.
SkeletonDataPtr SkeletonBuilder::build() {
    if (failed_) return nullptr;
    return data_;
}

} // namespace engine
