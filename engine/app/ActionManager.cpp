#include "engine/app/ActionManager.h"

#include "engine/app/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Prefetch.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        logError("ActionManager::addAction needs an action and a target");
        return;
    }
    if (action->getTarget() != nullptr) {
        // Stepping one action twice per frame (or on two nodes) would corrupt
        // it; a finished action may run again, a running one is cloned.
        logError("ActionManager::addAction: the action is already running; clone it");
        return;
    }
    action->retain();
    TargetState& state = targets_[target];
    if (paused) setPaused(state, true);
    auto record = std::make_unique<Record>(Record{action, target, &state});
    record->paused = state.paused;
    state.running.push_back(record.get());
    (updating_ ? added_ : records_).push_back(std::move(record));
    action->startWithTarget(target);
}

void ActionManager::retire(Record* record) {
    if (!record->alive) return;
    record->alive = false;
    ++deadRecords_;
    auto state = targets_.find(record->target);
    if (state != targets_.end()) {
        auto& running = state->second.running;
        running.erase(std::find(running.begin(), running.end(), record));
    }
    if (record == stepping_) {
        record->stopWhenStepped = true;
    } else {
        record->action->stop();
    }
    retired_.push_back(record->action);
}

void ActionManager::retireAll(std::vector<Record*> records) {
    for (Record* r : records) retire(r);
    if (!updating_) {
        releaseRetired();
        sweepIfWorthIt();
    }
}

void ActionManager::setPaused(TargetState& state, bool paused) {
    state.paused = paused;
    for (Record* r : state.running) r->paused = paused;
}

void ActionManager::sweepIfWorthIt() {
    if (deadRecords_ >= 64 && deadRecords_ * 2 >= records_.size()) sweep();
}

void ActionManager::sweep() {
    if (deadRecords_ == 0) return;
    std::erase_if(records_, [](const auto& r) { return !r->alive; });
    std::erase_if(added_, [](const auto& r) { return !r->alive; });
    deadRecords_ = 0;
}

void ActionManager::releaseRetired() {
    // A release may destroy an action whose destructor reaches back here; the
    // outermost call keeps draining until nothing is left.
    if (releasing_) return;
    releasing_ = true;
    while (!retired_.empty()) {
        std::vector<Action*> batch;
        batch.swap(retired_);
        for (Action* a : batch) a->release();
    }
    releasing_ = false;
}

void ActionManager::removeAction(Action* action) {
    // Compared by address only: callers often keep a pointer to an action that
    // has already finished and been released.
    if (action == nullptr) return;
    for (auto& [target, state] : targets_) {
        for (Record* r : state.running) {
            if (r->action == action) {
                retireAll({r});
                return;
            }
        }
    }
}

void ActionManager::removeAllActions() {
    std::vector<Record*> all;
    for (auto& [target, state] : targets_) all.insert(all.end(), state.running.begin(), state.running.end());
    retireAll(std::move(all));
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto state = targets_.find(target);
    if (state == targets_.end() || state->second.running.empty()) return;
    retireAll(state->second.running);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto state = targets_.find(target);
    if (state == targets_.end()) return;
    for (Record* r : state->second.running) {
        if (r->action->getTag() == tag) {
            retireAll({r});
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto state = targets_.find(target);
    if (state == targets_.end()) return;
    std::vector<Record*> matching;
    for (Record* r : state->second.running) {
        if (r->action->getTag() == tag) matching.push_back(r);
    }
    retireAll(std::move(matching));
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto state = targets_.find(target);
    if (state == targets_.end()) return nullptr;
    for (Record* r : state->second.running) {
        if (r->action->getTag() == tag) return r->action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto state = targets_.find(target);
    return state == targets_.end() ? 0 : state->second.running.size();
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& [target, state] : targets_) n += state.running.size();
    return n;
}

void ActionManager::pauseTarget(Node* target) { setPaused(targets_[target], true); }

void ActionManager::resumeTarget(Node* target) {
    auto state = targets_.find(target);
    if (state != targets_.end()) setPaused(state->second, false);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto state = targets_.find(target);
    return state != targets_.end() && state->second.paused;
}

void ActionManager::forgetTarget(Node* target) {
    auto state = targets_.find(target);
    if (state == targets_.end()) return;
    std::vector<Record*> running = std::move(state->second.running);
    targets_.erase(state);
    retireAll(std::move(running));
}

void ActionManager::update(float dt) {
    if (updating_) return;
    updating_ = true;
    // Records added while stepping go to added_, so this list keeps its size.
    // Records, actions, the composites' inner actions and targets are all
    // scattered objects: each is asked for ahead of its step, one link deeper
    // per stage (record; action and target; inner action; its inner action),
    // so it has landed by the time the step reads it. Only a live record's
    // action is sure to exist (a dead one's may have been released outside
    // the frame).
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 4 * kPrefetchAhead < count) prefetch(records_[i + 4 * kPrefetchAhead].get(), sizeof(Record));
        if (i + 3 * kPrefetchAhead < count) {
            const Record* r = records_[i + 3 * kPrefetchAhead].get();
            prefetch(r->action, Action::kHotBytes);
            prefetch(r->target, Node::kHotBytes);
        }
        if (i + 2 * kPrefetchAhead < count) {
            const Record* r = records_[i + 2 * kPrefetchAhead].get();
            if (r->alive) prefetch(r->action->getInnerStep(), Action::kHotBytes);
        }
        if (i + kPrefetchAhead < count) {
            const Record* r = records_[i + kPrefetchAhead].get();
            const Action* inner = r->alive ? r->action->getInnerStep() : nullptr;
            if (inner) prefetch(inner->getInnerStep(), Action::kHotBytes);
        }
        Record* r = records_[i].get();
        if (!r->alive || r->paused) continue;
        RefPtr<Action> action(r->action);
        RefPtr<Node> target(r->target);
        stepping_ = r;
        action->step(dt);
        stepping_ = nullptr;
        if (r->stopWhenStepped) {
            action->stop();
        } else if (r->alive && action->isDone()) {
            retire(r);
        }
    }
    updating_ = false;
    for (auto& r : added_) records_.push_back(std::move(r));
    added_.clear();
    sweep();
    releaseRetired();
}

} // namespace engine
