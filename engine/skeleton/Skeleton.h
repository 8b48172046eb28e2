#pragma once
// One posed instance of SkeletonData: bones with local and world transforms and
// slots with colours. SkeletonAnimation owns one; AnimationState poses it.
//
// World transforms are in skeleton space: the root sits at (x, y) of the
// skeleton, y up, rotations counter-clockwise in degrees. A horizontal flip
// mirrors the whole skeleton about its origin.

#include "engine/skeleton/SkeletonData.h"

#include <string>
#include <vector>

namespace engine {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    // Local pose.
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    // World pose: the 2x2 matrix [a b; c d] and the origin.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float worldX = 0.0f, worldY = 0.0f;

    const std::string& name() const { return data->name; }
    float worldRotation() const; // degrees
    float worldScaleX() const;
    float worldScaleY() const;
};

struct Slot {
    const SlotData* data = nullptr;
    SkeletonColor color;
    std::string attachment;
    // The current mesh's coordinate offsets while an animation deforms it; empty otherwise.
    std::vector<float> deform;

    const std::string& name() const { return data->name; }
};

class Skeleton {
public:
    explicit Skeleton(SkeletonDataPtr data);

    const SkeletonData& data() const { return *data_; }
    const SkeletonDataPtr& dataPtr() const { return data_; }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Recomputes every bone's world pose from the local poses, parents first.
    void updateWorldTransform();

    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    std::vector<Bone>& bones() { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    // The slots' drawing order (indices into slots()); the set-up order until an animation keys another.
    const std::vector<int>& drawOrder() const { return drawOrder_; }
    // `order` holds every slot index once (the reader checks it); an empty one is the set-up order.
    void setDrawOrder(const std::vector<int>& order);

    void setFlipX(bool flip) { flipX_ = flip; }
    bool getFlipX() const { return flipX_; }
    void setPosition(float x, float y) {
        x_ = x;
        y_ = y;
    }
    float getX() const { return x_; }
    float getY() const { return y_; }

    // Bounds of the set-up attachments in skeleton space (axis aligned), or the
    // header's size centred on the origin when no attachment has a size.
    void getBounds(float& x, float& y, float& width, float& height) const;

private:
    SkeletonDataPtr data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    bool flipX_ = false;
    float x_ = 0.0f, y_ = 0.0f;
};

} // namespace engine
