#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonDataPtr data) {
    if (!data) return nullptr;
    return makeAutoreleased<SkeletonAnimation>(&SkeletonAnimation::initWithData, std::move(data),
                                               std::shared_ptr<Atlas>());
}

SkeletonAnimation* SkeletonAnimation::createWithFiles(const std::string& jsonPath, const std::string& atlasPath,
                                                      float scale) {
    SkeletonDataPtr data = SkeletonJson::load(jsonPath, scale);
    if (!data) return nullptr;
    std::shared_ptr<Atlas> atlas = Atlas::load(atlasPath);
    if (!atlas) return nullptr;
    return makeAutoreleased<SkeletonAnimation>(&SkeletonAnimation::initWithData, std::move(data), std::move(atlas));
}

bool SkeletonAnimation::initWithData(SkeletonDataPtr data, std::shared_ptr<Atlas> atlas) {
    if (!Node::init() || !data) return false;
    data_ = std::move(data);
    atlas_ = std::move(atlas);
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    scheduleUpdate();
    return true;
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    RefPtr<SkeletonAnimation> keep(this);
    return state_->setAnimation(track, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return state_->addAnimation(track, name, loop, delay);
}

void SkeletonAnimation::clearTracks() {
    RefPtr<SkeletonAnimation> keep(this);
    state_->clearTracks();
    state_->apply(*skeleton_);
}

void SkeletonAnimation::clearTrack(int track) {
    RefPtr<SkeletonAnimation> keep(this);
    state_->clearTrack(track);
}

void SkeletonAnimation::setTrackStartListener(TrackEntry* entry, TrackListener l) {
    if (entry) entry->setStartListener(std::move(l));
}
void SkeletonAnimation::setTrackEndListener(TrackEntry* entry, TrackListener l) {
    if (entry) entry->setEndListener(std::move(l));
}
void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry, TrackListener l) {
    if (entry) entry->setCompleteListener(std::move(l));
}
void SkeletonAnimation::setTrackEventListener(TrackEntry* entry, TrackEventListener l) {
    if (entry) entry->setEventListener(std::move(l));
}

void SkeletonAnimation::setFlipX(bool flip) {
    skeleton_->setFlipX(flip);
    skeleton_->updateWorldTransform();
}

Vec2 SkeletonAnimation::getBoneWorldPosition(const std::string& bone) {
    Bone* b = skeleton_->findBone(bone);
    if (!b) {
        logWarning("skeleton %s: no bone \"%s\"", data_->name.c_str(), bone.c_str());
        return Vec2();
    }
    return skeletonToWorld(Vec2(b->worldX, b->worldY));
}

Rect SkeletonAnimation::getSkeletonBounds() const {
    float x = 0, y = 0, w = 0, h = 0;
    skeleton_->getBounds(x, y, w, h);
    return Rect(x, y, w, h);
}

void SkeletonAnimation::update(float dt) {
    RefPtr<SkeletonAnimation> keep(this); // listeners may remove or release this node
    state_->update(dt);
    state_->apply(*skeleton_);
}

} // namespace engine
