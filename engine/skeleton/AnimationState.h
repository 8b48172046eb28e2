#pragma once
// Plays animations of one skeleton on numbered tracks (the game uses 0 and 1;
// any index >= 0 works). A higher track is applied after a lower one, so it
// wins where both key the same bone or slot.
//
// Timing rules:
// - update(dt) advances every track by dt times the state's and the entry's
//   time scale. An entry is started (start listeners) on its first update.
// - Events fire in time order, exactly once per loop, also when one update
//   spans several events or loop ends: an event key at time t fires when the
//   entry's track time passes t + k * duration. Keys at 0 fire on the first
//   update. At a loop end the last loop's events at the end time come first,
//   then "complete", then the new loop's events at 0.
// - "complete" fires at the end of every loop, and once for a non-looping
//   entry when it reaches its end (it then holds its last pose).
// - addAnimation(track, name, loop, delay) queues after the last entry of the
//   track. delay <= 0: it takes over when its predecessor has played its
//   duration (for a looping predecessor: the end of the loop that is playing
//   when the entry becomes next in line) plus delay; delay > 0: that many
//   seconds after the predecessor started. On an empty track it starts after
//   the delay. Time left over at a hand-over carries into the new entry.
// - A replaced or cleared entry gets "end"; queued entries that never started
//   are dropped silently.
// - An animation the skeleton lacks is logged; its entry has length 0 and
//   completes on its first update, then ends, so nothing waits for ever.
//
// Listeners may set, add or clear animations, and may destroy the node that
// owns this state if that node keeps itself alive until update() returns (the
// skeleton node does). Notifications raised by listeners are delivered after
// the ones already due, in the same update.

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/TrackEntry.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationState {
public:
    explicit AnimationState(SkeletonDataPtr data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();
    TrackEntry* getCurrent(int track) const;

    void update(float dt);
    // Poses the skeleton: set-up pose, then every track's animation at its time.
    void apply(Skeleton& skeleton) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    void setStartListener(TrackListener l) { onStart_ = std::move(l); }
    void setEndListener(TrackListener l) { onEnd_ = std::move(l); }
    void setCompleteListener(TrackListener l) { onComplete_ = std::move(l); }
    void setEventListener(TrackEventListener l) { onEvent_ = std::move(l); }

    const SkeletonData& data() const { return *data_; }

private:
    enum class Kind { Start, Event, Complete, End };
    struct Notice {
        Kind kind;
        TrackEntry* entry;
        SkeletonEvent event;
    };

    std::unique_ptr<TrackEntry> makeEntry(int track, const std::string& name, bool loop);
    void advance(TrackEntry* entry, float seconds);
    void collectEvents(TrackEntry* entry, float from, float to, bool includeFrom);
    void endEntry(std::unique_ptr<TrackEntry> entry);
    void handOver(int track);
    void placeNext(TrackEntry* predecessor);
    void deliver();

    SkeletonDataPtr data_;
    std::map<int, std::unique_ptr<TrackEntry>> tracks_;
    std::deque<Notice> notices_;
    std::vector<std::unique_ptr<TrackEntry>> ended_;
    float timeScale_ = 1.0f;
    int updating_ = 0;
    bool delivering_ = false;

    TrackListener onStart_, onEnd_, onComplete_;
    TrackEventListener onEvent_;
};

} // namespace engine
