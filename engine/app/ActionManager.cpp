#include "engine/app/ActionManager.h"

#include "engine/app/Action.h"
#include "engine/base/Log.h"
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
    action->retain();
    TargetState& state = targets_[target];
    if (paused) state.paused = true;
    ++state.running;
    Entry entry{action, target, true};
    if (updating_) {
        added_.push_back(entry);
    } else {
        entries_.push_back(entry);
    }
    action->startWithTarget(target);
}

void ActionManager::retire(Entry& entry) {
    if (!entry.alive) return;
    entry.alive = false;
    auto it = targets_.find(entry.target);
    if (it != targets_.end() && it->second.running > 0) --it->second.running;
    Action* action = entry.action;
    if (!updating_) {
        action->stop();
        action->release();
        entry.action = nullptr;
    }
    // During an update the entry is released when the update compacts.
}

void ActionManager::compact() {
    auto dead = [](const Entry& e) { return !e.alive; };
    for (Entry& e : entries_) {
        if (!e.alive && e.action) {
            Action* action = std::exchange(e.action, nullptr);
            action->stop();
            action->release();
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) return;
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.alive && e.action == action) {
                retire(e);
                if (!updating_) compact();
                return;
            }
        }
    }
}

void ActionManager::removeAllActions() {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) retire(e);
    }
    if (!updating_) {
        for (Entry& e : added_) entries_.push_back(e);
        added_.clear();
        compact();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.target == target) retire(e);
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.alive && e.target == target && e.action->getTag() == tag) {
                retire(e);
                if (!updating_) compact();
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.alive && e.target == target && e.action->getTag() == tag) retire(e);
        }
    }
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto* list : {&entries_, &added_}) {
        for (const Entry& e : *list) {
            if (e.alive && e.target == target && e.action->getTag() == tag) return e.action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.running;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& [target, state] : targets_) n += state.running;
    return n;
}

void ActionManager::pauseTarget(Node* target) { targets_[target].paused = true; }

void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void ActionManager::forgetTarget(Node* target) {
    removeAllActionsFromTarget(target);
    targets_.erase(target);
}

void ActionManager::update(float dt) {
    if (updating_) return;
    updating_ = true;
    // Entries added while stepping go to added_, so indices stay valid here.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.alive) continue;
        auto state = targets_.find(e.target);
        if (state != targets_.end() && state->second.paused) continue;
        RefPtr<Action> action(e.action);
        RefPtr<Node> target(e.target);
        action->step(dt);
        if (entries_[i].alive && action->isDone()) retire(entries_[i]);
    }
    updating_ = false;
    for (Entry& e : added_) entries_.push_back(e);
    added_.clear();
    compact();
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.running == 0 && !it->second.paused) {
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
