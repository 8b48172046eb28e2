#pragma once
// A tappable entry of a Menu: a rectangle (its content size) that runs its
// callback when a finger lifts on it. A plain MenuItem has no look of its own
// (an invisible hit area over a drawn option); MenuItemLabel shows a text.

#include "engine/scene/Node.h"

#include <functional>

namespace engine::ui {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Runs the callback (when enabled).
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The point (world space) is on the item.
    bool containsWorldPoint(const Vec2& worldPoint) const;

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

} // namespace engine::ui
