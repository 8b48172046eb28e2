#pragma once
// A scene-graph node that plays a skeleton: the node form of Skeleton +
// AnimationState. It advances with the scheduler's dt (so the director's time
// scale applies), stops while the node is paused or not running, and keeps
// itself alive while its listeners run, so a listener may remove or release it.
//
// Skeleton space maps onto the node's space with the skeleton origin at the
// node's origin; convert bone positions with skeletonToWorld.
// The node's colour tints the slots' colours when drawn.

#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SkeletonAnimation : public Node {
public:
    // Shares `data` (kept alive by this node too). Null for null data.
    static SkeletonAnimation* createWithData(SkeletonDataPtr data);
    // Reads both files through FileUtils; null (logged) when either fails.
    static SkeletonAnimation* createWithFiles(const std::string& jsonPath, const std::string& atlasPath,
                                              float scale = 1.0f);

    SkeletonAnimation() = default;
    bool initWithData(SkeletonDataPtr data, std::shared_ptr<Atlas> atlas);

    // --- animations -----------------------------------------------------------
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
    void clearTracks();
    void clearTrack(int track = 0);
    TrackEntry* getCurrent(int track = 0) const { return state_->getCurrent(track); }
    const AnimationData* findAnimation(const std::string& name) const { return data_->findAnimation(name); }
    void setTimeScale(float scale) { state_->setTimeScale(scale); }
    float getTimeScale() const { return state_->getTimeScale(); }

    // Listeners for every entry; an entry's own listeners (TrackEntry::set...)
    // run before these.
    void setStartListener(TrackListener l) { state_->setStartListener(std::move(l)); }
    void setEndListener(TrackListener l) { state_->setEndListener(std::move(l)); }
    void setCompleteListener(TrackListener l) { state_->setCompleteListener(std::move(l)); }
    void setEventListener(TrackEventListener l) { state_->setEventListener(std::move(l)); }
    void setTrackStartListener(TrackEntry* entry, TrackListener l);
    void setTrackEndListener(TrackEntry* entry, TrackListener l);
    void setTrackCompleteListener(TrackEntry* entry, TrackListener l);
    void setTrackEventListener(TrackEntry* entry, TrackEventListener l);

    // --- pose -----------------------------------------------------------------
    Skeleton& getSkeleton() { return *skeleton_; }
    const SkeletonDataPtr& getSkeletonData() const { return data_; }
    const std::shared_ptr<Atlas>& getAtlas() const { return atlas_; }
    Bone* findBone(const std::string& name) { return skeleton_->findBone(name); }
    Slot* findSlot(const std::string& name) { return skeleton_->findSlot(name); }
    void setFlipX(bool flip);
    bool getFlipX() const { return skeleton_->getFlipX(); }
    // A point of skeleton space in world space (through this node's transform).
    Vec2 skeletonToWorld(const Vec2& skeletonPoint) const { return convertToWorldSpace(skeletonPoint); }
    // A bone's world position; (0, 0) for an unknown bone.
    Vec2 getBoneWorldPosition(const std::string& bone);
    // The set-up attachments' bounds in this node's space.
    Rect getSkeletonBounds() const;

    void update(float dt) override;
    // Region attachments as textured quads in draw order, one command per run
    // of slots on the same atlas page ("skeleton"), tinted by the slot colour
    // and this node's colour and opacity; the program state applies to all.
    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    SkeletonDataPtr data_;
    std::shared_ptr<Atlas> atlas_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<RefPtr<Texture2D>> pages_; // looked up on the first draw
    std::vector<Vertex> vertices_; // reused every frame
    std::vector<uint16_t> indices_;
};

} // namespace engine
