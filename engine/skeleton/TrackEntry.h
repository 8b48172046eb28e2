#pragma once
// One animation playing (or queued) on one track of an AnimationState.
//
// Entries are owned by their AnimationState. A pointer handed to a listener is
// valid during that call; an entry that ended is freed at the end of the
// state's update (or at once when it ended outside an update, after its end
// listeners ran), so keep no pointer to an entry past its end listener.

#include "engine/skeleton/SkeletonData.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class TrackEntry;

// An event as a listener sees it: the event's definition and this key's values.
struct SkeletonEvent {
    const EventData* data = nullptr;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    const std::string& name() const { return data->name; }
};

using TrackListener = std::function<void(TrackEntry*)>;
using TrackEventListener = std::function<void(TrackEntry*, const SkeletonEvent&)>;

class TrackEntry {
public:
    int getTrackIndex() const { return track_; }
    // The requested name, also when the skeleton has no such animation.
    const std::string& getAnimationName() const { return name_; }
    const AnimationData* getAnimation() const { return animation_; }
    bool getLoop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // Seconds since the entry started playing (loops included).
    float getTrackTime() const { return trackTime_; }
    // Position inside the animation: wraps when looping, holds at the end otherwise.
    float getAnimationTime() const;
    float getDuration() const { return animation_ ? animation_->duration : 0.0f; }
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getDelay() const { return delay_; }
    bool isComplete() const { return completions_ > 0; }

    // Listeners of this entry alone; they run before the state's own.
    void setStartListener(TrackListener l) { onStart_ = std::move(l); }
    void setEndListener(TrackListener l) { onEnd_ = std::move(l); }
    void setCompleteListener(TrackListener l) { onComplete_ = std::move(l); }
    void setEventListener(TrackEventListener l) { onEvent_ = std::move(l); }

private:
    friend class AnimationState;

    int track_ = 0;
    std::string name_;
    const AnimationData* animation_ = nullptr;
    bool loop_ = false;
    float trackTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float delay_ = 0.0f; // as given to addAnimation
    float startAt_ = 0.0f; // predecessor's track time at which this entry takes over
    bool waiting_ = false; // queued on an empty track, counting its delay down
    bool started_ = false;
    bool advanced_ = false; // has been advanced once (events at time 0 are due)
    bool ended_ = false;
    int completions_ = 0;
    std::unique_ptr<TrackEntry> next_;

    TrackListener onStart_, onEnd_, onComplete_;
    TrackEventListener onEvent_;
};

} // namespace engine
