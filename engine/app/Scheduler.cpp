/*
 * Keeps updates and timers in flat lists, with one record per target that links its entries and
 * holds its paused flag. Unscheduling only marks an entry dead and cuts its link to the record, so
 * no slot moves while update() walks the lists. Outside a frame, settle() then destroys the
 * retired callbacks and sweeps once enough slots are dead; during one, compact() does both at the
 * end. Callback destructors may call back in, so they run only when the lists and indices agree.
 */
#include "engine/app/Scheduler.h"

#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"

#include <algorithm>

namespace engine {

// Each timer is its own heap object, so the raw pointers in TargetRecord::timers hold while
// timers_ grows. A retired timer stays in timers_, with alive false, until compact().
struct Scheduler::Timer {
    Callback callback;
    const void* target;
    Ref* ref;
    TargetRecord* record; // null once retired
    std::string key;
    double interval;
    double delay; // < 0: none
    // Runs still owed after the first one; not used when forever is set.
    unsigned repeatsLeft;
    bool forever;
    bool firstRunDone;
    // Scaled seconds since the last run, or since scheduling before the first one.
    double counted;
    // Drawn from the same counter as the updates' sequences; update() uses it to skip timers added
    // during the current frame.
    unsigned long long sequence;
    bool alive;
};

namespace {
// Dead slots are swept outside a frame only once they are this many and at
// least half of the list; a frame's end always sweeps.
constexpr size_t kSweepAfter = 64;
} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Callbacks are destroyed with the lists; a capture's destructor must not
    // find half-destroyed ones.
    auto updates = std::move(updates_);
    auto added = std::move(added_);
    auto timers = std::move(timers_);
    auto retired = std::move(retiredCallbacks_);
    // With the records gone, a capture's destructor that unschedules its target finds nothing and
    // returns. The moved lists die after this line.
    targets_.clear();
}

// --- per-frame updates ------------------------------------------------------

void Scheduler::scheduleUpdate(Callback callback, Ref* target, int priority, bool paused) {
    addUpdate(std::move(callback), target, target, priority, paused);
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    addUpdate(std::move(callback), target, nullptr, priority, paused);
}

// The pointer holds only until the list it points into grows, is sorted or is compacted.
Scheduler::UpdateEntry* Scheduler::updateOf(const TargetRecord& record) {
    if (record.update < 0) return nullptr;
    return &(record.addedUpdate ? added_ : updates_)[static_cast<size_t>(record.update)];
}

// Both copies of the flag must change together: the update walk reads the entry's, while timers
// read the record's.
void Scheduler::setPaused(TargetRecord& record, bool paused) {
    record.paused = paused;
    if (UpdateEntry* entry = updateOf(record)) entry->paused = paused;
}

void Scheduler::addUpdate(Callback callback, const void* target, Ref* ref, int priority, bool paused) {
    if (!callback || target == nullptr) {
        logError("Scheduler::scheduleUpdate needs a callback and a target");
        return;
    }
    // An unordered_map keeps its elements in place when it rehashes, so entries and timers can
    // hold this record's address until forgetTarget erases it.
    TargetRecord& record = targets_[target];
    if (paused) setPaused(record, true);
    if (UpdateEntry* existing = updateOf(record)) {
        // The new callback is dropped here. A priority changed during a frame leaves the current
        // walk's order alone, and compact() sorts at its end.
        if (existing->priority != priority) {
            existing->priority = priority;
            unsorted_ = true;
            if (!updating_) sortUpdates();
        }
        return;
    }
    // Entries scheduled during a frame wait beside the list, which must not
    // move while its callbacks run.
    std::vector<UpdateEntry>& list = updating_ ? added_ : updates_;
    list.push_back(
        UpdateEntry{std::move(callback), target, ref, &record, priority, true, record.paused, nextSequence_++});
    record.update = static_cast<int>(list.size() - 1);
    record.addedUpdate = updating_;
    // The newest entry has the highest sequence: the list stays in order
    // unless it comes before the last one by priority.
    if (!updating_ && updates_.size() > 1 && priority < updates_[updates_.size() - 2].priority) {
        unsorted_ = true;
        sortUpdates();
    }
}

void Scheduler::sortUpdates() {
    std::stable_sort(updates_.begin(), updates_.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
        // The sequence stays with an entry when its priority changes, so an older entry moved to
        // priority 5 goes ahead of newer ones already at 5.
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.sequence < b.sequence;
    });
    unsorted_ = false;
    reindexUpdates();
}

// Must follow anything that moves entries in updates_, since records find their update by index.
// Dead entries have no record to correct.
void Scheduler::reindexUpdates() {
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& u = updates_[i];
        if (!u.alive || !u.record) continue;
        u.record->update = static_cast<int>(i);
        u.record->addedUpdate = false;
    }
}

// The slot itself stays, so the indices held by other records remain right. The caller must call
// settle() once it has finished with the lists.
void Scheduler::retireUpdate(UpdateEntry& entry) {
    entry.alive = false;
    if (entry.record) {
        entry.record->update = -1;
        entry.record->addedUpdate = false;
        entry.record = nullptr;
    }
    ++dead_;
    // Outside a frame no callback is running: this one goes as soon as the
    // caller's change is complete (see settle). During a frame it may be the
    // one running; the frame's end drops it.
    if (!updating_) retiredCallbacks_.push_back(std::move(entry.callback));
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    UpdateEntry* entry = updateOf(it->second);
    if (!entry) return;
    retireUpdate(*entry);
    settle();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.update >= 0;
}

// --- timers -----------------------------------------------------------------

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    addTimer(std::move(callback), target, target, interval, repeat, delay, paused, key);
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    addTimer(std::move(callback), target, nullptr, interval, repeat, delay, paused, key);
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, bool paused, const std::string& key) {
    addTimer(std::move(callback), target, target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key) {
    addTimer(std::move(callback), target, nullptr, interval, kRepeatForever, 0.0f, paused, key);
}

// A repeat count of 0 retires the timer at its first run. Without a positive delay the due time is
// the interval, 0, so it runs in the next frame that finds the target unpaused.
void Scheduler::scheduleOnce(Callback callback, Ref* target, float delay, const std::string& key) {
    addTimer(std::move(callback), target, target, 0.0f, 0, delay, false, key);
}

void Scheduler::scheduleOnce(Callback callback, const void* target, float delay, const std::string& key) {
    addTimer(std::move(callback), target, nullptr, 0.0f, 0, delay, false, key);
}

void Scheduler::addTimer(Callback callback, const void* target, Ref* ref, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback || target == nullptr) {
        logError("Scheduler::schedule needs a callback and a target (key \"%s\")", key.c_str());
        return;
    }
    TargetRecord& record = targets_[target];
    if (paused) setPaused(record, true);
    // A negative interval becomes 0, and so does NaN, because std::max returns its first argument
    // when the comparison is false.
    double safeInterval = std::max(0.0, static_cast<double>(interval));
    // If a timer past its first run has counted 0.5 s and its interval drops from 1 to 0.2, it is
    // due at the next unpaused frame.
    if (Timer* existing = findTimer(key, target)) {
        existing->interval = safeInterval;
        return;
    }
    bool forever = repeat >= kRepeatForever;
    timers_.push_back(std::make_unique<Timer>(Timer{
        std::move(callback), target, ref, &record, key, safeInterval, delay > 0.0f ? static_cast<double>(delay) : -1.0,
        forever ? 0u : repeat, forever, false, 0.0, nextSequence_++, true}));
    record.timers.push_back(timers_.back().get());
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Timer* t : it->second.timers) {
        if (t->key == key) return t;
    }
    return nullptr;
}

// Leaving the record's list frees the key at once: findTimer no longer sees this timer, so the
// same key can be scheduled anew even before the slot is swept.
void Scheduler::retireTimer(Timer* timer) {
    timer->alive = false;
    if (TargetRecord* record = timer->record) {
        auto& timers = record->timers;
        timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
        timer->record = nullptr;
    }
    ++dead_;
    if (!updating_) retiredCallbacks_.push_back(std::move(timer->callback));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = findTimer(key, target)) {
        retireTimer(t);
        settle();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    TargetRecord& record = it->second;
    // A copy is walked because retireTimer erases from record.timers.
    std::vector<Timer*> timers = record.timers;
    for (Timer* t : timers) retireTimer(t);
    if (UpdateEntry* entry = updateOf(record)) retireUpdate(*entry);
    settle();
}

void Scheduler::unscheduleAll() {
    // Retiring leaves the size of timers_ and both update lists unchanged, so these loops can
    // retire as they go. Callback destructors wait for settle().
    for (auto& t : timers_) {
        if (t->alive) retireTimer(t.get());
    }
    for (std::vector<UpdateEntry>* list : {&updates_, &added_}) {
        for (UpdateEntry& u : *list) {
            if (u.alive && u.priority != kPrioritySystem) retireUpdate(u);
        }
    }
    settle();
}

// --- pausing ----------------------------------------------------------------

void Scheduler::pauseTarget(const void* target) {
    // Creates a record for an unknown target, so whatever is scheduled for it later starts paused.
    if (target) setPaused(targets_[target], true);
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) setPaused(it->second, false);
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::forgetTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Callback destructors run in here and may add targets, which can invalidate the iterator; the
    // erase below therefore goes by key.
    unscheduleAllForTarget(target);
    // Retiring cut every entry's link to the record.
    targets_.erase(target);
}

void Scheduler::setTimeScale(float scale) {
    // Written as a negation so that NaN is refused as well.
    if (!(scale >= 0.0f)) {
        logError("Scheduler: time scale %g refused; 0 used", scale);
        scale = 0.0f;
    }
    timeScale_ = scale;
}

// --- the frame --------------------------------------------------------------

void Scheduler::settle() {
    if (updating_ || settling_) return;
    // A callback's destructor may reach back here (unscheduling what its
    // captures owned); the outermost call drains until nothing is left.
    settling_ = true;
    // Each batch is swapped out before it is destroyed, because a destructor may push further
    // callbacks onto retiredCallbacks_ while the batch is being cleared.
    while (!retiredCallbacks_.empty()) {
        std::vector<Callback> batch;
        batch.swap(retiredCallbacks_);
        batch.clear();
    }
    settling_ = false;
    // With 128 slots the sweep starts at 64 dead ones; with 200 it waits for 100.
    if (dead_ >= kSweepAfter && dead_ * 2 >= updates_.size() + timers_.size()) compact();
}

void Scheduler::compact() {
    if (unsorted_) sortUpdates();
    if (dead_ == 0 || compacting_) return;
    compacting_ = true;
    // Dead callbacks leave the lists first and die once the lists are whole.
    std::vector<Callback> deadCallbacks;
    std::vector<std::unique_ptr<Timer>> deadTimers;
    for (UpdateEntry& u : updates_) {
        if (!u.alive && u.callback) deadCallbacks.push_back(std::move(u.callback));
    }
    for (auto& t : timers_) {
        // Moving a timer out leaves a null pointer in its slot, which the erase below removes.
        if (!t->alive) deadTimers.push_back(std::move(t));
    }
    std::erase_if(updates_, [](const UpdateEntry& u) { return !u.alive; });
    std::erase(timers_, nullptr);
    reindexUpdates();
    dead_ = 0;
    compacting_ = false;
    // deadCallbacks and deadTimers die here, after the lists are whole again.
}

void Scheduler::update(float rawDt) {
    if (updating_) {
        logError("Scheduler::update called from inside a scheduler callback; ignored");
        return;
    }
    float dt = rawDt * timeScale_;
    updating_ = true;
    // Timers added by update callbacks are already in timers_ when its size is read below, so the
    // count alone would not hold them back; their sequence does.
    const unsigned long long frameStart = nextSequence_;

    // Updates scheduled by callbacks wait in added_, so this list neither
    // grows nor moves while it is walked; retired entries stay in place.
    const size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        // The entries are side by side; their targets are not.
        if (i + kPrefetchAhead < updateCount) prefetch(updates_[i + kPrefetchAhead].target);
        UpdateEntry& u = updates_[i];
        if (!u.alive || u.paused) continue;
        RefPtr<Ref> keep(u.ref);
        u.callback(dt);
    }

    size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        // A callback may schedule timers and make timers_ reallocate, but the Timer itself stays
        // where it is.
        Timer* t = timers_[i].get();
        if (!t->alive || t->sequence >= frameStart || t->record->paused) continue;
        t->counted += static_cast<double>(dt);
        double due = (!t->firstRunDone && t->delay >= 0.0) ? t->delay : t->interval;
        if (!isDue(t->counted, due)) continue;
        float passed = static_cast<float>(t->counted);
        t->counted = 0.0;
        // The first run does not use up a repeat. With repeat 2 the count stays 2, then goes to 1
        // and to 0, which makes three runs in all.
        if (!t->firstRunDone) {
            t->firstRunDone = true;
        } else if (!t->forever) {
            --t->repeatsLeft;
        }
        // Retired before its last call, so the callback can schedule the same key again and get a
        // new timer instead of only changing the interval of this one. The callback object stays
        // in place until compact().
        if (!t->forever && t->repeatsLeft == 0) retireTimer(t);
        RefPtr<Ref> keep(t->ref);
        t->callback(passed);
    }

    updating_ = false;
    if (!added_.empty()) {
        const size_t first = updates_.size();
        for (UpdateEntry& u : added_) updates_.push_back(std::move(u));
        added_.clear();
        // Added entries have higher sequences than those before them, so only a drop in priority
        // between neighbours can break the order. A list ending in 5 joined by 5 and 0 needs a
        // sort.
        if (first > 0 && updates_[first].priority < updates_[first - 1].priority) unsorted_ = true;
        for (size_t i = first + 1; i < updates_.size() && !unsorted_; ++i) {
            if (updates_[i].priority < updates_[i - 1].priority) unsorted_ = true;
        }
        // Clears addedUpdate as well, so records stop looking in added_, which is now empty.
        reindexUpdates();
    }
    compact();
}

} // namespace engine
