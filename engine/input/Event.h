#pragma once
// What a listener's callback is handed besides its own data: the node the
// listener belongs to (null for fixed-priority listeners) and a way to stop
// the event from reaching any further listener.

namespace engine {

class Node;

class Event {
public:
    enum class Type { Touch, Keyboard, Custom };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Type getType() const { return type_; }
    // The node of the listener being called; null for a fixed priority one.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

    // No listener after the current one receives this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    Node* currentTarget_ = nullptr;
    bool stopped_ = false;
};

} // namespace engine
