/*
 * A node with a callback and a rectangular hit test.
 */
#include "engine/ui/MenuItem.h"

namespace engine::ui {

MenuItem* MenuItem::create(Callback callback) {
    return makeAutoreleased<MenuItem>(&MenuItem::initWithCallback, std::move(callback));
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item or set a new callback on it, so the item and a copy of the
    // function are held until the call returns.
    RefPtr<MenuItem> keep(this);
    Callback callback = callback_;
    callback(this);
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    // Tested in the item's own space, which allows for its scale and rotation.
    const Vec2 p = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

} // namespace engine::ui
