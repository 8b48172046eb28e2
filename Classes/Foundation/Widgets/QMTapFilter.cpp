/*
 * Routes a button's touch events into a small state machine that decides whether the release
 * counts as a tap. It follows the button's world position rather than the finger, so a finger
 * sliding over a list that stays still does not make a drag.
 */
#include "Classes/Foundation/Widgets/QMTapFilter.h"

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <utility>

namespace {

// World space is needed because scrolling moves the button's ancestors and leaves its local
// position unchanged.
engine::Vec2 worldOrigin(const engine::Node* node) { return node->convertToWorldSpace(engine::Vec2(0, 0)); }

} // namespace

void QMTapFilter::attach(engine::ui::Widget* button, QMTapFilter& filter, std::function<void()> onTap) {
    button->setSwallowTouches(false);
    button->addTouchEventListener(
        [&filter, onTap = std::move(onTap)](engine::Ref* sender, engine::ui::TouchEventType type) {
            auto* widget = static_cast<engine::ui::Widget*>(sender);
            switch (type) {
                case engine::ui::TouchEventType::BEGAN: filter.began(widget); break;
                case engine::ui::TouchEventType::MOVED: filter.moved(widget); break;
                case engine::ui::TouchEventType::ENDED:
                    // ended() is called first so the flag is cleared even when no callback was
                    // given.
                    if (filter.ended() && onTap) onTap();
                    break;
                case engine::ui::TouchEventType::CANCELED: filter.cancelled(); break;
            }
        });
}

void QMTapFilter::began(const engine::Node* watched) {
    moved_ = false;
    startPos_ = worldOrigin(watched);
}

void QMTapFilter::moved(const engine::Node* watched) {
    const engine::Vec2 now = worldOrigin(watched);
    const float dx = now.x - startPos_.x;
    const float dy = now.y - startPos_.y;
    // Compares squares to avoid a root: an offset of (3, 1) gives 10 and is still a tap, (3, 2)
    // gives 13 and is a drag. The flag is not cleared here, so moving back does not turn a drag
    // into a tap.
    if (dx * dx + dy * dy > kDragDistanceSq) moved_ = true;
}

bool QMTapFilter::ended() {
    const bool tapped = !moved_;
    moved_ = false;
    return tapped;
}
