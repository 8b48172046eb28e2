#include "engine/app/Scheduler.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

struct Scheduler::UpdateEntry {
    Callback callback;
    const void* target;
    Ref* ref;
    int priority;
    unsigned long long sequence;
    bool alive;
};

struct Scheduler::Timer {
    Callback callback;
    const void* target;
    Ref* ref;
    std::string key;
    double interval;
    double delay;
    unsigned repeatsLeft;
    bool forever;
    bool firstRunDone;
    double counted;
    unsigned long long sequence;
    bool alive;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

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
    if (paused) paused_.insert(target);
    if (UpdateEntry* existing = findUpdate(target)) {
        if (existing->priority != priority) {
            existing->priority = priority;
            dirty_ = true;
            if (!updating_) sortUpdates();
        }
        return;
    }
    updates_.push_back(std::make_unique<UpdateEntry>(
        UpdateEntry{std::move(callback), target, ref, priority, nextSequence_++, true}));
    dirty_ = true;
    if (!updating_) sortUpdates();
}

void Scheduler::sortUpdates() {
    std::stable_sort(updates_.begin(), updates_.end(), [](const auto& a, const auto& b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->sequence < b->sequence;
    });
    dirty_ = false;
}

Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) const {
    for (const auto& u : updates_) {
        if (u->alive && u->target == target) return u.get();
    }
    return nullptr;
}

void Scheduler::unscheduleUpdate(const void* target) {
    if (UpdateEntry* u = findUpdate(target)) {
        u->alive = false;
        if (!updating_) compact();
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const { return findUpdate(target) != nullptr; }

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

void Scheduler::schedule(Callback callback, const void* target, float interval, bool paused,
                         const std::string& key) {
    addTimer(std::move(callback), target, nullptr, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::scheduleOnce(Callback callback, Ref* target, float delay, const std::string& key) {
    addTimer(std::move(callback), target, target, 0.0f, 0, delay, false, key);
}

void Scheduler::scheduleOnce(Callback callback, const void* target, float delay, const std::string& key) {
    addTimer(std::move(callback), target, nullptr, 0.0f, 0, delay, false, key);
}

void Scheduler::addTimer(Callback callback, const void* target, Ref* ref, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback || target == nullptr) {
        logError("Scheduler::schedule needs a callback and a target (key \"%s\")", key.c_str());
        return;
    }
    if (paused) paused_.insert(target);
    double safeInterval = std::max(0.0, static_cast<double>(interval));
    if (Timer* existing = findTimer(key, target)) {
        existing->interval = safeInterval;
        return;
    }
    bool forever = repeat >= kRepeatForever;
    bool hasDelay = delay > 0.0f;
    timers_.push_back(std::make_unique<Timer>(Timer{std::move(callback), target, ref, key, safeInterval,
                                                    hasDelay ? static_cast<double>(delay) : -1.0,
                                                    forever ? 0u : repeat, forever, false, 0.0,
                                                    nextSequence_++, true}));
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (const auto& t : timers_) {
        if (t->alive && t->target == target && t->key == key) return t.get();
    }
    return nullptr;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = findTimer(key, target)) {
        t->alive = false;
        if (!updating_) compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& t : timers_) {
        if (t->target == target) t->alive = false;
    }
    for (auto& u : updates_) {
        if (u->target == target) u->alive = false;
    }
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->alive = false;
    for (auto& u : updates_) {
        if (u->priority != kPrioritySystem) u->alive = false;
    }
    if (!updating_) compact();
}

void Scheduler::pauseTarget(const void* target) {
    if (target) paused_.insert(target);
}

void Scheduler::resumeTarget(const void* target) { paused_.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return paused_.count(target) != 0; }

void Scheduler::forgetTarget(const void* target) {
    unscheduleAllForTarget(target);
    paused_.erase(target);
}

void Scheduler::compact() {
    // Dead entries are only erased here, outside every callback, so a callback
    // that unschedules itself keeps running on an intact function object.
    std::erase_if(updates_, [](const auto& u) { return !u->alive; });
    std::erase_if(timers_, [](const auto& t) { return !t->alive; });
    if (dirty_) sortUpdates();
}

void Scheduler::update(float rawDt) {
    if (updating_) {
        logError("Scheduler::update called from inside a scheduler callback; ignored");
        return;
    }
    float dt = rawDt * timeScale_;
    updating_ = true;
    frameSequenceStart_ = nextSequence_;

    // Entries added by callbacks carry a sequence at or past the frame's start
    // and are appended after the ones counted here, so they wait a frame.
    size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        UpdateEntry* u = updates_[i].get();
        if (!u->alive || u->sequence >= frameSequenceStart_ || paused_.count(u->target)) continue;
        RefPtr<Ref> keep(u->ref);
        u->callback(dt);
    }

    size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* t = timers_[i].get();
        if (!t->alive || t->sequence >= frameSequenceStart_ || paused_.count(t->target)) continue;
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
        bool last = !t->forever && t->repeatsLeft == 0;
        if (last) t->alive = false;
        RefPtr<Ref> keep(t->ref);
        t->callback(passed);
    }

    updating_ = false;
    compact();
}

} // namespace engine
