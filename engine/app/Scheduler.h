#pragma once
// Calls per-frame updates and keyed timers, once per director frame.
//
// Order within a frame: first every per-frame update, by priority (lower
// first), equal priorities in the order they were scheduled; then every timer,
// in the order it was scheduled. The action manager's update is one of the
// per-frame updates, at the lowest priority, so actions step before nodes.
//
// Changes during a frame: what is scheduled during update() runs from the next
// frame on; what is unscheduled (or paused) stops at once, even if its turn in
// the current frame has not come yet.
//
// Targets are identities (any object's address) used to pause, resume and
// unschedule together. A target given as a Ref is retained while its callback
// runs, so a callback may release its own object. The scheduler owns no
// target: whoever schedules must unschedule before the target dies (Node does
// this in its cleanup and destructor).
//
// Timers: `interval` seconds apart (0 means every frame), `repeat` further
// runs after the first (kRepeatForever for no end), the first run once `delay`
// seconds have passed (no delay: once `interval` has passed). Each frame a
// timer adds the scaled frame time to the time since its last run; when that
// reaches the due time (delay for the first run, interval after; see isDue),
// it runs once and is passed that whole time as dt, and its count starts again
// from zero.
// So a frame longer than the interval runs a timer once, not once per interval
// missed: callbacks that integrate dt still see all the time that passed, and
// a long stall never causes a burst of catch-up calls. With the fixed step,
// a timer of interval k/60 s runs every k frames.
//
// Scheduling a key again for the same target, while that timer is scheduled,
// sets its interval and keeps its callback, repeat count, delay and the time
// already counted; it never adds a second timer. Scheduling the update of a
// target that already has one changes its priority and keeps its place among
// equal priorities.
//
// Unscheduled entries are destroyed only once the scheduler's lists are
// consistent again, so a callback whose captures hold the last reference to
// an object may be unscheduled anywhere, even from that object's destructor.
// Outside a frame an unscheduled callback is destroyed before the call
// returns; its dead slot is swept later, in one pass for many (tearing down a
// scene of n nodes costs O(n), not one sweep per node).
//
// Time scale multiplies every dt the scheduler hands out (updates, timers and
// actions). Main thread only.

#include "engine/base/Ref.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Per-frame update of a target. `paused` pauses the target (all of its
    // updates and timers); false leaves its paused state as it is.
    void scheduleUpdate(Callback callback, Ref* target, int priority, bool paused);
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    void schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    // Repeats forever, no delay.
    void schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key);
    // Runs once after `delay`.
    void scheduleOnce(Callback callback, Ref* target, float delay, const std::string& key);
    void scheduleOnce(Callback callback, const void* target, float delay, const std::string& key);

    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // The target's timers and its update.
    void unscheduleAllForTarget(const void* target);
    // Every update and timer, except those at kPrioritySystem (the action
    // manager's).
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // Unschedules everything of the target and forgets its paused state.
    void forgetTarget(const void* target);

    // Negative scales are refused (logged) and count as 0: time never runs back.
    void setTimeScale(float scale);
    float getTimeScale() const { return timeScale_; }

    void update(float dt);

    // Whether `counted` seconds reach `due`. Times are summed in double from
    // float frame steps, while dues are often float products (10 * step); a
    // tolerance far below one frame keeps "k steps" meaning k frames.
    static bool isDue(double counted, double due) { return counted + 1e-6 + due * 1e-6 >= due; }

private:
    struct Timer;
    struct TargetRecord {
        bool paused = false;
        // Index of the target's update in updates_ (or in added_ when
        // addedUpdate), -1 for none.
        int update = -1;
        bool addedUpdate = false;
        std::vector<Timer*> timers;
    };
    // Per-frame updates sit side by side, so a frame walks them without
    // chasing a pointer per entry; each mirrors its target's paused flag.
    struct UpdateEntry {
        Callback callback;
        const void* target = nullptr;
        Ref* ref = nullptr;
        TargetRecord* record = nullptr; // null once retired
        int priority = 0;
        bool alive = true;
        bool paused = false;
        unsigned long long sequence = 0;
    };

    void addUpdate(Callback callback, const void* target, Ref* ref, int priority, bool paused);
    void addTimer(Callback callback, const void* target, Ref* ref, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    UpdateEntry* updateOf(const TargetRecord& record);
    void setPaused(TargetRecord& record, bool paused);
    Timer* findTimer(const std::string& key, const void* target) const;
    void retireTimer(Timer* timer);
    void retireUpdate(UpdateEntry& entry);
    void sortUpdates();
    void reindexUpdates();
    // Outside a frame, drops the callbacks retired since the last call (the
    // lists are consistent by then) and compacts once enough entries died.
    void settle();
    void compact();

    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> added_; // scheduled during a frame; joins updates_ after it
    std::vector<std::unique_ptr<Timer>> timers_;
    std::unordered_map<const void*, TargetRecord> targets_;
    std::vector<Callback> retiredCallbacks_;
    unsigned long long nextSequence_ = 0;
    float timeScale_ = 1.0f;
    bool updating_ = false;
    bool compacting_ = false;
    bool settling_ = false;
    bool unsorted_ = false;
    size_t dead_ = 0;
};

} // namespace engine
