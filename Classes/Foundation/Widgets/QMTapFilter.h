#pragma once
// Tells a tap from a drag for a button inside a scrolling list: a touch is a
// drag once the button itself has moved (the list scrolled under the finger)
// by more than kDragDistanceSq points² since the touch began. Every pooled
// cell of the game's lists (hero cards, equipment icons, ...) uses this one
// filter.
//
//   QMTapFilter::attach(button, m_tap, [this] { onTap(); });   // once, in init
//
// attach makes the button let its touches through to the list and feeds the
// filter from the button's touch events: began stores the button's world
// position, moved compares with it, ended runs the tap callback unless the
// touch became a drag; a cancelled touch does nothing. The filter must live as
// long as the button (a member of the cell that owns both). Main thread only.

#include "engine/base/Vec2.h"

#include <functional>

namespace engine {
class Node;
namespace ui {
class Widget;
}
} // namespace engine

class QMTapFilter {
public:
    static constexpr float kDragDistanceSq = 10.0f;

    static void attach(engine::ui::Widget* button, QMTapFilter& filter, std::function<void()> onTap);

    void began(const engine::Node* watched);
    void moved(const engine::Node* watched);
    // True when the touch was a tap; the filter is ready for the next touch.
    bool ended();
    void cancelled() { moved_ = false; }
    bool isMoved() const { return moved_; }

private:
    engine::Vec2 startPos_;
    bool moved_ = false;
};
