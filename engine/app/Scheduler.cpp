#include "engine/app/Scheduler.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

struct Scheduler::UpdateEntry {
    Callback callback;
    const void* target;
    Ref* ref;
    TargetRecord* record;
    int priority;
    unsigned long long sequence;
    bool alive;
};

struct Scheduler::Timer {
    Callback callback;
    const void* target;
    Ref* ref;
    TargetRecord* record;
    std::string key;
    double interval;
    double delay; // < 0: none
    unsigned repeatsLeft;
    bool forever;
    bool firstRunDone;
    double counted;
    unsigned long long sequence;
    bool alive;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Callbacks are destroyed with the lists; a capture's destructor must not
    // find half-destroyed ones.
    auto updates = std::move(updates_);
    auto timers = std::move(timers_);
    targets_.clear();
}

// --- per-frame updates ------------------------------------------------------

void Scheduler::scheduleUpdate(Callback callback, Ref* target, int priority, bool paused) {
    addUpdate(std::move(callback), target, target, priority, paused);
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    addUpdate(std::move(callback), target, nullptr, priority, paused);
}

void Scheduler::addUpdate(Callback callback, const void* target, Ref* ref, int priority, bool paused) {
    if (!callback || target == nullptr) {
        logError("Scheduler::scheduleUpdate needs a callback and a target");
        return;
    }
    TargetRecord& record = targets_[target];
    if (paused) record.paused = true;
    if (UpdateEntry* existing = record.update) {
        if (existing->priority != priority) {
            existing->priority = priority;
            unsorted_ = true;
            if (!updating_) sortUpdates();
        }
        return;
    }
    updates_.push_back(std::make_unique<UpdateEntry>(
        UpdateEntry{std::move(callback), target, ref, &record, priority, nextSequence_++, true}));
    record.update = updates_.back().get();
    // The newest entry has the highest sequence: the list stays in order
    // unless it comes before the last one by priority.
    if (updates_.size() > 1 && priority < updates_[updates_.size() - 2]->priority) {
        unsorted_ = true;
        if (!updating_) sortUpdates();
    }
}

void Scheduler::sortUpdates() {
    std::stable_sort(updates_.begin(), updates_.end(), [](const auto& a, const auto& b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->sequence < b->sequence;
    });
    unsorted_ = false;
}

void Scheduler::retireUpdate(UpdateEntry* entry) {
    entry->alive = false;
    if (entry->record && entry->record->update == entry) entry->record->update = nullptr;
    ++dead_;
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || it->second.update == nullptr) return;
    retireUpdate(it->second.update);
    if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.update != nullptr;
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
    if (paused) record.paused = true;
    double safeInterval = std::max(0.0, static_cast<double>(interval));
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

void Scheduler::retireTimer(Timer* timer) {
    timer->alive = false;
    if (TargetRecord* record = timer->record) {
        auto& timers = record->timers;
        timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
    }
    ++dead_;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = findTimer(key, target)) {
        retireTimer(t);
        if (!updating_) compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    TargetRecord& record = it->second;
    std::vector<Timer*> timers = record.timers;
    for (Timer* t : timers) retireTimer(t);
    if (record.update) retireUpdate(record.update);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) {
        if (t->alive) retireTimer(t.get());
    }
    for (auto& u : updates_) {
        if (u->alive && u->priority != kPrioritySystem) retireUpdate(u.get());
    }
    if (!updating_) compact();
}

// --- pausing ----------------------------------------------------------------

void Scheduler::pauseTarget(const void* target) {
    if (target) targets_[target].paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::forgetTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    unscheduleAllForTarget(target);
    // Dead entries may still point at the record; they never read it again.
    for (auto& t : timers_) {
        if (t->target == target) t->record = nullptr;
    }
    for (auto& u : updates_) {
        if (u->target == target) u->record = nullptr;
    }
    targets_.erase(target);
}

void Scheduler::setTimeScale(float scale) {
    if (!(scale >= 0.0f)) {
        logError("Scheduler: time scale %g refused; 0 used", scale);
        scale = 0.0f;
    }
    timeScale_ = scale;
}

// --- the frame --------------------------------------------------------------

void Scheduler::compact() {
    if (unsorted_) sortUpdates();
    if (dead_ == 0 || compacting_) return;
    compacting_ = true;
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates;
    std::vector<std::unique_ptr<Timer>> deadTimers;
    for (auto& u : updates_) {
        if (!u->alive) deadUpdates.push_back(std::move(u));
    }
    for (auto& t : timers_) {
        if (!t->alive) deadTimers.push_back(std::move(t));
    }
    std::erase(updates_, nullptr);
    std::erase(timers_, nullptr);
    dead_ = 0;
    compacting_ = false;
    // deadUpdates and deadTimers die here, after the lists are whole again.
}

void Scheduler::update(float rawDt) {
    if (updating_) {
        logError("Scheduler::update called from inside a scheduler callback; ignored");
        return;
    }
    float dt = rawDt * timeScale_;
    updating_ = true;
    const unsigned long long frameStart = nextSequence_;

    // Entries added by callbacks carry a sequence at or past the frame's start
    // and are appended after the ones counted here, so they wait a frame.
    // Nothing is erased while updating, so the pointers stay valid.
    size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        UpdateEntry* u = updates_[i].get();
        if (!u->alive || u->sequence >= frameStart || u->record->paused) continue;
        RefPtr<Ref> keep(u->ref);
        u->callback(dt);
    }

    size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* t = timers_[i].get();
        if (!t->alive || t->sequence >= frameStart || t->record->paused) continue;
        t->counted += static_cast<double>(dt);
        double due = (!t->firstRunDone && t->delay >= 0.0) ? t->delay : t->interval;
        if (!isDue(t->counted, due)) continue;
        float passed = static_cast<float>(t->counted);
        t->counted = 0.0;
        if (!t->firstRunDone) {
            t->firstRunDone = true;
        } else if (!t->forever) {
            --t->repeatsLeft;
        }
        if (!t->forever && t->repeatsLeft == 0) retireTimer(t);
        RefPtr<Ref> keep(t->ref);
        t->callback(passed);
    }

    updating_ = false;
    compact();
}

} // namespace engine
