#pragma once
// The base of every listener the EventDispatcher calls.
//
// A listener is made with its class's create() (autoreleased), given its
// callbacks, and added to the dispatcher once, either with a fixed priority or
// with scene-graph priority for a node. The dispatcher retains it from then
// until it is removed. A listener cannot be added twice; to listen on another
// node, make another listener.
//
// A disabled listener stays registered but receives nothing; enabling it again
// makes it hear the next event.

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, Keyboard, Custom };

    Kind getKind() const { return kind_; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Added to a dispatcher and not removed since (also while an add made
    // during a dispatch waits for that dispatch to end).
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener; null for a fixed-priority one.
    Node* getSceneGraphNode() const { return node_; }
    // 0 for a scene-graph listener.
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;

    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    // Registered but not yet in the dispatcher's lists (added mid-dispatch).
    bool pending_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    // Registration order: breaks ties between equal priorities (and between
    // listeners of one node).
    uint64_t order_ = 0;
};

} // namespace engine
