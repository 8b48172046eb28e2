#pragma once
// Runs every node's actions, once per frame, from the director's scheduler
// (before the nodes' own updates, with the scheduler's time scale applied).
//
//  - Actions are stepped in the order they were added.
//  - An action added during an update is first stepped in the next one; an
//    action removed during an update is not stepped again, even in this one.
//  - Pausing a target keeps its actions but stops stepping them (a node's
//    pause and its exit from the running tree do this). Pausing also holds for
//    actions added to the target later, until it is resumed.
//  - Actions are retained while they run; targets are not (a node removes its
//    actions when it is cleaned up or destroyed). During a step the action
//    and its target are kept alive, so the action may remove its own node; an
//    action removed during its own step gets stop() once the step returns.
//  - Removed actions are released only once the manager's lists are
//    consistent again, so destructors that reach back into the manager (an
//    action holding the last reference to a node) are safe. Outside a frame
//    that is before the removing call returns.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target at once. `paused` pauses
    // the target (its existing actions too); false leaves its state as it is.
    // An action that is running already (on any node) is refused, logged; one
    // that has finished may be added again.
    void addAction(Action* action, Node* target, bool paused);

    void removeAction(Action* action);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    // The first running action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Removes the target's actions and its paused state (a node does this
    // when it is destroyed, so a later node at the same address starts fresh).
    void forgetTarget(Node* target);

    void update(float dt);

private:
    struct TargetState;
    struct Record {
        Action* action;
        Node* target;
        // The target's state; it outlives every live record of the target
        // (forgetting a target retires its records), so a frame's step reads
        // the paused flag without a lookup.
        TargetState* state = nullptr;
        bool alive = true;
        bool stopWhenStepped = false;
        bool paused = false; // the target's paused flag, mirrored so a step reads no other record
    };
    struct TargetState {
        bool paused = false;
        std::vector<Record*> running;
    };

    void retire(Record* record);
    void retireAll(std::vector<Record*> records);
    void setPaused(TargetState& state, bool paused);
    // Sweeps dead records once they are many (outside a frame) or always
    // (at a frame's end): removing every node of a big scene is one pass.
    void sweepIfWorthIt();
    void sweep();
    void releaseRetired();

    std::vector<std::unique_ptr<Record>> records_;
    std::vector<std::unique_ptr<Record>> added_;
    std::unordered_map<const Node*, TargetState> targets_;
    std::vector<Action*> retired_;
    Record* stepping_ = nullptr;
    size_t deadRecords_ = 0;
    bool updating_ = false;
    bool releasing_ = false;
};

} // namespace engine
