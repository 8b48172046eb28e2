/*
 * Holds the pose of one skeleton and turns it into world transforms and bounds. Callers change the
 * local values of bones, the flip or the position, then call updateWorldTransform; until then the
 * world values, which bounds and drawing read, are those of the last call. Bones and slots point
 * into the shared skeleton data, which the skeleton keeps alive through its own pointer.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// The slots in their set-up order.
void setupOrder(std::vector<int>& order, size_t slots) {
    order.resize(slots);
    for (size_t i = 0; i < slots; ++i) order[i] = static_cast<int>(i);
}

} // namespace

// (a, c) is where the bone's x axis ends up, so this is that axis's angle. A flip shows in it: an
// unturned root with scale 1 has a = -1, c = 0 when flipped and reads 180.
float Bone::worldRotation() const { return std::atan2(c, a) * kRadToDeg; }
// The length of a matrix column, so the sign of a negative scale or a flip is lost.
float Bone::worldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::worldScaleY() const { return std::sqrt(b * b + d * d); }

// The data must not be null, as it is read at once. The set-up pose comes before the world
// transforms because they are computed from it.
Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// Only local values are reset; the world matrices stay as they were until updateWorldTransform
// runs.
void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_) {
        bone.x = bone.data->x;
        bone.y = bone.data->y;
        bone.rotation = bone.data->rotation;
        bone.scaleX = bone.data->scaleX;
        bone.scaleY = bone.data->scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (Slot& slot : slots_) {
        slot.color = slot.data->color;
        slot.attachment = slot.data->attachment;
        // Offsets belong to one mesh, so they must not outlast the attachment being reset here.
        slot.deform.clear();
    }
    // Every frame starts here: the set-up order without an empty list to compare.
    setupOrder(drawOrder_, slots_.size());
}

// A list whose length isn't the slot count, an empty one included, selects the set-up order, so
// drawOrder_ keeps one entry per slot.
void Skeleton::setDrawOrder(const std::vector<int>& order) {
    if (order.size() == slots_.size()) {
        drawOrder_ = order;
        return;
    }
    setupOrder(drawOrder_, slots_.size());
}

// One pass is enough only because a parent stands before its children in bones_: its world values
// are read as already new. With a parent at (10, 0) turned by 90 degrees, a child at local (5, 0)
// lands at (10, 5).
void Skeleton::updateWorldTransform() {
    // Only roots apply the flip, and only to the x row; children inherit it through the parent's
    // matrix. The position is added after it, so flipping doesn't move the origin.
    const float flip = flipX_ ? -1.0f : 1.0f;
    for (Bone& bone : bones_) {
        const float r = bone.rotation * kDegToRad;
        // Most bones of a pose stand unturned; cos(±0) is 1 and sin(±0) is ±0
        // exactly, so they skip the two calls and get the same bits.
        const bool unturned = r == 0.0f;
        const float cosR = unturned ? 1.0f : std::cos(r), sinR = unturned ? r : std::sin(r);
        // Scale first, then rotation: 90 degrees with scales 2 and 1 gives la = 0, lb = -1, lc =
        // 2, ld = 0.
        const float la = cosR * bone.scaleX, lb = -sinR * bone.scaleY;
        const float lc = sinR * bone.scaleX, ld = cosR * bone.scaleY;
        if (bone.parent < 0) {
            bone.a = la * flip;
            bone.b = lb * flip;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x * flip + x_;
            bone.worldY = bone.y + y_;
            continue;
        }
        const Bone& p = bones_[static_cast<size_t>(bone.parent)];
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
    }
}

Bone* Skeleton::findBone(const std::string& name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

// Mixes the set-up attachments with the bones' current world pose: the box follows moving bones
// but ignores attachments an animation swaps in and its mesh offsets.
void Skeleton::getBounds(float& x, float& y, float& width, float& height) const {
    // Reversed extremes, so the first point included sets all four limits.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const AttachmentData* att = data_->setupAttachment(static_cast<int>(i));
        if (!att) continue;
        const Bone& bone = bones_[static_cast<size_t>(slots_[i].data->bone)];
        auto include = [&](float wx, float wy) {
            minX = std::min(minX, wx);
            maxX = std::max(maxX, wx);
            minY = std::min(minY, wy);
            maxY = std::max(maxY, wy);
            any = true;
        };
        if (att->isMesh()) {
            // A mesh's box in the file is its picture's size, not where it
            // lies: its vertices say that.
            for (size_t k = 0; k < att->meshVertexCount(); ++k) {
                float wx = 0.0f, wy = 0.0f;
                if (att->isWeighted()) {
                    // weightStarts[k] to weightStarts[k + 1] are vertex k's weights, so the list
                    // needs one entry more than there are vertices. Each weight has its own point
                    // in its bone's space: two of 0.5 that land at x 10 and 20 give 15.
                    for (uint32_t w = att->weightStarts[k]; w < att->weightStarts[k + 1]; ++w) {
                        const MeshWeight& mw = att->weights[w];
                        const Bone& b = bones_[static_cast<size_t>(mw.bone)];
                        wx += (b.a * mw.x + b.b * mw.y + b.worldX) * mw.weight;
                        wy += (b.c * mw.x + b.d * mw.y + b.worldY) * mw.weight;
                    }
                } else {
                    const float x = att->vertices[k * 2], y = att->vertices[k * 2 + 1];
                    wx = bone.a * x + bone.b * y + bone.worldX;
                    wy = bone.c * x + bone.d * y + bone.worldY;
                }
                include(wx, wy);
            }
            continue;
        }
        if (att->width <= 0.0f || att->height <= 0.0f) continue;
        const float r = att->rotation * kDegToRad;
        const float cosR = std::cos(r), sinR = std::sin(r);
        const float hw = att->width / 2, hh = att->height / 2;
        const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        for (const auto& corner : corners) {
            // Attachment space -> bone space -> skeleton space.
            const float ax = att->x + corner[0] * cosR - corner[1] * sinR;
            const float ay = att->y + corner[0] * sinR + corner[1] * cosR;
            const float wx = bone.a * ax + bone.b * ay + bone.worldX;
            const float wy = bone.c * ax + bone.d * ay + bone.worldY;
            include(wx, wy);
        }
    }
    // With nothing to measure, the box is centred across the origin and stands on y = 0: a 100x200
    // header gives x from -50 to 50 and y from 0 to 200.
    if (!any) {
        x = -data_->width / 2;
        y = 0.0f;
        width = data_->width;
        height = data_->height;
        return;
    }
    x = minX;
    y = minY;
    width = maxX - minX;
    height = maxY - minY;
}

} // namespace engine
