/*
 * Plays skeleton animations on numbered tracks and poses a skeleton from them. update moves each
 * track's current entry forward, hands over to queued entries and collects Start, Event, Complete
 * and End notices; listeners run only in deliver, after the tracks have moved. apply is separate:
 * it samples the timelines at the current times and moves no time itself, so it belongs after
 * update. Replaced and finished entries wait in ended_, because queued notices point at them, and
 * are freed once neither an update nor a delivery is running.
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A runaway loop count (a tiny animation and a huge step) is cut here.
constexpr int kMaxLoopsPerUpdate = 10000;

// Index of the last key at or before t, or -1 when t is before the first key.
template <typename Key>
int keyBefore(const std::vector<Key>& keys, float t) {
    // Needs keys sorted by time. Of several keys at the same time the last one wins: times 0, 1,
    // 1, 2 with t = 1 give index 2.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// The fraction of the way from key i to key i + 1 at time t (0 for stepped keys).
template <typename Key>
float mix(const std::vector<Key>& keys, int i, float t) {
    const Key& k = keys[static_cast<size_t>(i)];
    const Key& n = keys[static_cast<size_t>(i) + 1];
    // Callers have checked that key i + 1 exists. Two keys at the same time would divide by zero
    // below, so they count as stepped.
    if (k.curve == CurveType::Stepped || n.time <= k.time) return 0.0f;
    const float f = (t - k.time) / (n.time - k.time);
    return k.curve == CurveType::Bezier ? k.bezier.at(f) : f;
}

// Holds the first key's values before it and the last key's after it, and blends in between: a
// linear 10 to 30 over one second gives 15 at 0.25. keys must not be empty.
void sampleBone(const std::vector<BoneKey>& keys, float t, float& a, float& b) {
    int i = keyBefore(keys, t);
    if (i < 0) {
        a = keys.front().a;
        b = keys.front().b;
        return;
    }
    if (static_cast<size_t>(i) + 1 >= keys.size()) {
        a = keys[static_cast<size_t>(i)].a;
        b = keys[static_cast<size_t>(i)].b;
        return;
    }
    const float f = mix(keys, i, t);
    const BoneKey& k = keys[static_cast<size_t>(i)];
    const BoneKey& n = keys[static_cast<size_t>(i) + 1];
    a = k.a + (n.a - k.a) * f;
    b = k.b + (n.b - k.b) * f;
}

SkeletonColor sampleColor(const std::vector<ColorKey>& keys, float t) {
    int i = keyBefore(keys, t);
    if (i < 0) return keys.front().color;
    if (static_cast<size_t>(i) + 1 >= keys.size()) return keys[static_cast<size_t>(i)].color;
    const float f = mix(keys, i, t);
    const SkeletonColor& k = keys[static_cast<size_t>(i)].color;
    const SkeletonColor& n = keys[static_cast<size_t>(i) + 1].color;
    return {k.r + (n.r - k.r) * f, k.g + (n.g - k.g) * f, k.b + (n.b - k.b) * f, k.a + (n.a - k.a) * f};
}

void sampleDeform(const std::vector<DeformKey>& keys, float t, std::vector<float>& out) {
    int i = keyBefore(keys, t);
    if (i < 0) i = 0;
    const DeformKey& k = keys[static_cast<size_t>(i)];
    out.assign(k.offsets.begin(), k.offsets.end());
    if (static_cast<size_t>(i) + 1 >= keys.size()) return;
    const float f = mix(keys, i, t);
    if (f == 0.0f) return;
    const std::vector<float>& n = keys[static_cast<size_t>(i) + 1].offsets;
    for (size_t v = 0; v < out.size(); ++v) out[v] += (n[v] - out[v]) * f;
}

} // namespace

float TrackEntry::getAnimationTime() const {
    const float d = getDuration();
    if (d <= 0.0f) return 0.0f;
    // A loop of 2 seconds at track time 5 shows second 1; at exactly 4 it is back at 0, while a
    // single run stays at its end.
    if (loop_) return std::fmod(trackTime_, d);
    return std::min(trackTime_, d);
}

AnimationState::AnimationState(SkeletonDataPtr data) : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

std::unique_ptr<TrackEntry> AnimationState::makeEntry(int track, const std::string& name, bool loop) {
    auto e = std::make_unique<TrackEntry>();
    e->track_ = track;
    e->name_ = name;
    e->loop_ = loop;
    e->animation_ = data_->findAnimation(name);
    if (!e->animation_) {
        logError("skeleton %s: no animation \"%s\"; it completes at once", data_->name.c_str(), name.c_str());
    }
    return e;
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    if (track < 0) {
        logError("skeleton %s: track %d is not a track", data_->name.c_str(), track);
        return nullptr;
    }
    auto it = tracks_.find(track);
    if (it != tracks_.end() && it->second) {
        std::unique_ptr<TrackEntry> old = std::move(it->second);
        // Drops the whole queue behind the old entry. Queued entries have not started, so no
        // notice points at them and they can go at once.
        old->next_.reset();
        endEntry(std::move(old));
    }
    auto entry = makeEntry(track, name, loop);
    TrackEntry* raw = entry.get();
    // The new entry is in place before the old one's End is delivered, so a listener that asks for
    // the current entry sees the new one. Its own Start comes with a later update, which leaves
    // the caller time to set listeners.
    tracks_[track] = std::move(entry);
    deliver();
    return raw;
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (track < 0) {
        logError("skeleton %s: track %d is not a track", data_->name.c_str(), track);
        return nullptr;
    }
    auto entry = makeEntry(track, name, loop);
    entry->delay_ = delay;
    TrackEntry* raw = entry.get();
    auto it = tracks_.find(track);
    if (it == tracks_.end() || !it->second) {
        // On an empty track a positive delay is a countdown that advance runs down; behind another
        // entry startAt_ is instead a time on that entry's track clock.
        entry->waiting_ = delay > 0.0f;
        entry->startAt_ = delay;
        tracks_[track] = std::move(entry);
        return raw;
    }
    TrackEntry* last = it->second.get();
    while (last->next_) last = last->next_.get();
    last->next_ = std::move(entry);
    // Only the entry right behind the current one is placed now; for those further back handOver
    // does it when their predecessor becomes current.
    if (last == it->second.get()) placeNext(last);
    return raw;
}

void AnimationState::placeNext(TrackEntry* predecessor) {
    TrackEntry* next = predecessor->next_.get();
    if (!next) return;
    if (next->delay_ > 0.0f) {
        next->startAt_ = next->delay_;
        return;
    }
    const float d = predecessor->getDuration();
    float end = d;
    // A delay of zero or less counts from the end of the loop in progress: duration 2, track time
    // 5 and delay -0.5 give (2 + 1) * 2 = 6, so a start at 5.5.
    if (predecessor->loop_ && d > 0.0f) end = (std::floor(predecessor->trackTime_ / d) + 1.0f) * d;
    next->startAt_ = std::max(0.0f, end + next->delay_);
}

void AnimationState::clearTrack(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end()) return;
    std::unique_ptr<TrackEntry> old = std::move(it->second);
    tracks_.erase(it);
    if (old) {
        old->next_.reset();
        endEntry(std::move(old));
    }
    deliver();
}

void AnimationState::clearTracks() {
    // clearTrack erases from the map and its listeners may change it further, so the ids are
    // copied first; one already gone is passed over.
    std::vector<int> ids;
    for (const auto& [id, entry] : tracks_) ids.push_back(id);
    for (int id : ids) clearTrack(id);
}

TrackEntry* AnimationState::getCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second.get();
}

void AnimationState::endEntry(std::unique_ptr<TrackEntry> entry) {
    // An entry that was cleared while still waiting has had no Start and gets no End.
    if (entry->started_ && !entry->ended_) {
        entry->ended_ = true;
        notices_.push_back({Kind::End, entry.get(), {}});
    }
    ended_.push_back(std::move(entry));
}

void AnimationState::handOver(int track) {
    auto it = tracks_.find(track);
    std::unique_ptr<TrackEntry> current = std::move(it->second);
    std::unique_ptr<TrackEntry> next = std::move(current->next_);
    endEntry(std::move(current));
    if (next) {
        TrackEntry* raw = next.get();
        it->second = std::move(next);
        placeNext(raw);
    } else {
        tracks_.erase(it);
    }
}

void AnimationState::update(float dt) {
    ++updating_;
    // The tracks as they are now (a listener may add or clear some). Nearly
    // every skeleton plays one or two: their ids stay on the stack, and a
    // battle's dozens of skeletons allocate nothing per frame.
    constexpr size_t kTracksOnStack = 8;
    int idsOnStack[kTracksOnStack];
    std::vector<int> idsOnHeap;
    const int* ids = idsOnStack;
    const size_t count = tracks_.size();
    if (count <= kTracksOnStack) {
        size_t i = 0;
        for (const auto& [id, entry] : tracks_) idsOnStack[i++] = id;
    } else {
        for (const auto& [id, entry] : tracks_) idsOnHeap.push_back(id);
        ids = idsOnHeap.data();
    }
    for (size_t i = 0; i < count; ++i) {
        TrackEntry* entry = getCurrent(ids[i]);
        if (entry) advance(entry, dt * timeScale_ * entry->timeScale_);
    }
    deliver();
    --updating_;
    // An update called by a listener must not free entries that the outer delivery still uses.
    if (updating_ == 0 && !delivering_) ended_.clear();
}

void AnimationState::advance(TrackEntry* entry, float seconds) {
    if (entry->waiting_) {
        entry->startAt_ -= seconds;
        if (entry->startAt_ > 0.0f) return;
        // What is left of the step after the countdown is played: 0.25 to wait and a step of 0.75
        // play 0.5 seconds.
        seconds = -entry->startAt_;
        entry->startAt_ = 0.0f;
        entry->waiting_ = false;
    }
    if (!entry->started_) {
        entry->started_ = true;
        notices_.push_back({Kind::Start, entry, {}});
    }
    const float from = entry->trackTime_;
    const float now = from + seconds;
    // The first step also takes in events at its starting time, which the open lower bound in
    // collectEvents would otherwise leave out.
    const bool first = !entry->advanced_;
    entry->advanced_ = true;

    if (!entry->animation_) {
        // Nothing to play: complete at once, then make way for what is queued.
        entry->trackTime_ = now;
        ++entry->completions_;
        notices_.push_back({Kind::Complete, entry, {}});
        handOver(entry->track_);
        if (TrackEntry* next = getCurrent(entry->track_)) advance(next, seconds);
        return;
    }

    TrackEntry* next = entry->next_.get();
    const bool handing = next && next->startAt_ <= now;
    // Splits the step at the handover: from 1.5 to 2.5 with the next start at 2, this entry plays
    // up to 2 and the next gets 0.5. A start already past hands over at from.
    const float until = handing ? std::max(from, next->startAt_) : now;
    collectEvents(entry, from, until, first);
    entry->trackTime_ = until;
    if (handing) {
        const float left = now - until;
        handOver(entry->track_);
        if (TrackEntry* current = getCurrent(next->track_)) advance(current, left);
    }
}

void AnimationState::collectEvents(TrackEntry* entry, float from, float to, bool includeFrom) {
    const AnimationData& anim = *entry->animation_;
    const float d = anim.duration;
    // The range is open at from and closed at to, so an event on the border of two updates fires
    // once.
    auto due = [&](float at) { return (at > from || (includeFrom && at >= from)) && at <= to; };
    auto fire = [&](const EventKey& key) {
        SkeletonEvent ev{&data_->events[static_cast<size_t>(key.event)], key.time, key.intValue, key.floatValue,
                         key.stringValue};
        notices_.push_back({Kind::Event, entry, std::move(ev)});
    };

    if (d <= 0.0f) {
        if (includeFrom) {
            for (const EventKey& key : anim.events) fire(key);
            ++entry->completions_;
            notices_.push_back({Kind::Complete, entry, {}});
        }
        return;
    }
    if (!entry->loop_) {
        for (const EventKey& key : anim.events) {
            if (key.time <= d && due(key.time)) fire(key);
        }
        // Complete fires in the step that reaches the end; the entry stays on its track afterwards
        // and holds its last pose unless something is queued.
        if (entry->completions_ == 0 && from < d && to >= d) {
            ++entry->completions_;
            notices_.push_back({Kind::Complete, entry, {}});
        }
        return;
    }
    int loops = 0;
    // Visits each loop the step touches: with duration 1, a step from 0.75 to 2.25 visits loops 0,
    // 1 and 2 and completes twice, at 1 and 2.
    for (float k = std::floor(from / d); k * d <= to; k += 1.0f) {
        if (++loops > kMaxLoopsPerUpdate) {
            logError("skeleton %s: \"%s\" looped more than %d times in one update", data_->name.c_str(),
                     anim.name.c_str(), kMaxLoopsPerUpdate);
            break;
        }
        const float base = k * d;
        for (const EventKey& key : anim.events) {
            if (due(base + key.time)) fire(key);
        }
        const float loopEnd = base + d;
        if (loopEnd > from && loopEnd <= to) {
            ++entry->completions_;
            notices_.push_back({Kind::Complete, entry, {}});
        }
    }
}

void AnimationState::deliver() {
    // A listener that calls setAnimation or clearTrack comes back here; the outer loop then
    // delivers the new notices after those already queued. A listener must not destroy this state,
    // as the loop goes on reading it.
    if (delivering_) return;
    delivering_ = true;
    while (!notices_.empty()) {
        Notice n = std::move(notices_.front());
        notices_.pop_front();
        // Copies: a listener may replace itself while it runs.
        if (n.kind == Kind::Event) {
            TrackEventListener own = n.entry->onEvent_, all = onEvent_;
            if (own) own(n.entry, n.event);
            if (all) all(n.entry, n.event);
            continue;
        }
        TrackListener TrackEntry::*ownField = &TrackEntry::onStart_;
        TrackListener AnimationState::*allField = &AnimationState::onStart_;
        if (n.kind == Kind::Complete) {
            ownField = &TrackEntry::onComplete_;
            allField = &AnimationState::onComplete_;
        } else if (n.kind == Kind::End) {
            ownField = &TrackEntry::onEnd_;
            allField = &AnimationState::onEnd_;
        }
        TrackListener own = n.entry->*ownField, all = this->*allField;
        if (own) own(n.entry);
        if (all) all(n.entry);
    }
    delivering_ = false;
    if (updating_ == 0) ended_.clear();
}

void AnimationState::apply(Skeleton& skeleton) const {
    skeleton.setToSetupPose();
    for (const auto& [id, entry] : tracks_) {
        if (!entry || !entry->animation_ || entry->waiting_) continue;
        const float t = entry->getAnimationTime();
        for (const BoneTimeline& tl : entry->animation_->boneTimelines) {
            if (tl.keys.empty()) continue;
            Bone& bone = skeleton.bones()[static_cast<size_t>(tl.bone)];
            float a = 0.0f, b = 0.0f;
            sampleBone(tl.keys, t, a, b);
            switch (tl.kind) {
                // Keys are relative to the set-up pose, not to the bone's current values: a set-up
                // rotation of 30 and a key of 15 give 45. When two tracks rotate the same bone,
                // the one visited later replaces the other.
                case BoneTimeline::Kind::Rotate: bone.rotation = bone.data->rotation + a; break;
                case BoneTimeline::Kind::Translate:
                    bone.x = bone.data->x + a;
                    bone.y = bone.data->y + b;
                    break;
                case BoneTimeline::Kind::Scale:
                    bone.scaleX = bone.data->scaleX * a;
                    bone.scaleY = bone.data->scaleY * b;
                    break;
            }
        }
        for (const SlotColorTimeline& tl : entry->animation_->colorTimelines) {
            if (tl.keys.empty()) continue;
            skeleton.slots()[static_cast<size_t>(tl.slot)].color = sampleColor(tl.keys, t);
        }
        // Switches hold from their key on; before the first key the slot keeps its set-up picture.
        for (const SlotAttachmentTimeline& tl : entry->animation_->attachmentTimelines) {
            const int i = keyBefore(tl.keys, t);
            if (i >= 0)
                skeleton.slots()[static_cast<size_t>(tl.slot)].attachment = tl.keys[static_cast<size_t>(i)].name;
        }
        // Has to follow the attachment switches, as a deform applies only while its own attachment
        // is in the slot.
        for (const DeformTimeline& tl : entry->animation_->deformTimelines) {
            Slot& slot = skeleton.slots()[static_cast<size_t>(tl.slot)];
            if (!tl.keys.empty() && slot.attachment == tl.attachment) sampleDeform(tl.keys, t, slot.deform);
        }
        if (const int i = keyBefore(entry->animation_->drawOrder, t); i >= 0) {
            skeleton.setDrawOrder(entry->animation_->drawOrder[static_cast<size_t>(i)].order);
        }
    }
    // World transforms come from the local values set above, so they are worked out last.
    skeleton.updateWorldTransform();
}

} // namespace engine
