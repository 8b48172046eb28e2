/*
 * Moves an inner container behind a clipped window, by finger or by a timed animation. Jumps and
 * scrolls all end in scrollToPosition(), and position changes made here go through
 * moveContainerTo(), which tells first the subclass hook and then the listener. Touches arrive
 * either on the view itself or from a descendant through interceptTouchEvent(), and both routes
 * feed beginTracking(), trackMove() and endTracking(). Tracking and animation exclude each other
 * at the start of a touch: beginning to track stops the animation, and letting go out of bounds
 * starts one that slides back.
 */
#include "engine/ui/ScrollView.h"

#include "engine/input/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
constexpr const char* kAutoScrollKey = "ui.autoscroll";

float clampPercent(float percent) { return std::clamp(percent, 0.0f, 100.0f); }
} // namespace

ScrollView* ScrollView::create() { return makeAutoreleased<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    inner_->setName("InnerContainer");
    // The base version is named on purpose: inner_ is already set, so this class's own addChild()
    // would try to put the container into itself.
    Layout::addChild(inner_, 0, kInvalidTag);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // inner_ is null until init() creates it. Passing the container's current size again makes it
    // grow to the new view if needed and clamps its position.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    const Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    const Size old = inner_->getContentSize();
    Vec2 position = inner_->getPosition();
    // Has to come before clampOffset(), which reads the container's new size.
    inner_->setContentSize(grown);
    // Keeps the top edge in place. With a view 100 high, a container growing from 300 to 500 at y
    // = -200 moves to -400, which is the new minimum, so the top is still showing.
    position.y += old.height - grown.height;
    moveContainerTo(clampOffset(position));
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { moveContainerTo(clampOffset(position)); }

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

Vec2 ScrollView::getMinContainerOffset() const {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    // A view 200 wide over a container 500 wide gives -300. Capping at 0 keeps the lower bound
    // from passing the upper one, which std::clamp requires.
    return Vec2(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clampOffset(const Vec2& position) const {
    const Vec2 min = getMinContainerOffset();
    return Vec2(std::clamp(position.x, min.x, 0.0f), std::clamp(position.y, min.y, 0.0f));
}

// Exact comparison works because std::clamp returns an in-range value unchanged.
bool ScrollView::isOutOfBounds() const { return clampOffset(inner_->getPosition()) != inner_->getPosition(); }

void ScrollView::moveContainerTo(const Vec2& position) {
    // A move to the same place fires neither hook nor event; TableView::layoutCells() depends on
    // this and refreshes its cells itself in that case.
    if (position == inner_->getPosition()) return;
    inner_->setPosition(position);
    onContainerMoved();
    sendEvent(EventType::CONTAINER_MOVED);
}

void ScrollView::sendEvent(EventType type) {
    if (!events_) return;
    // Calls a copy, because the listener may replace events_ while it runs and would otherwise
    // destroy the function being executed.
    EventCallback callback = events_;
    callback(this, type);
}

// --- jumps and scrolls ---------------------------------------------------------

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }

// A jump is a scroll of zero duration, so it is clamped and stops a running animation too.
void ScrollView::jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0, false); }

void ScrollView::jumpToPercentHorizontal(float percent) { scrollToPercentHorizontal(percent, 0, false); }

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) { scrollToPercentBothDirection(percent, 0, false); }

void ScrollView::scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0, time, attenuated); }
void ScrollView::scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100, time, attenuated); }
void ScrollView::scrollToLeft(float time, bool attenuated) { scrollToPercentHorizontal(0, time, attenuated); }
void ScrollView::scrollToRight(float time, bool attenuated) { scrollToPercentHorizontal(100, time, attenuated); }

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    // The scale is reversed because the minimum offset shows the top: with a minimum of -300, 0
    // gives -300, 25 gives -225 and 100 gives 0.
    const float y = getMinContainerOffset().y * (1.0f - clampPercent(percent) / 100.0f);
    scrollToPosition(Vec2(inner_->getPositionX(), y), time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    // Not reversed, as offset 0 shows the left edge: with a minimum of -300, 25 gives -75.
    const float x = getMinContainerOffset().x * clampPercent(percent) / 100.0f;
    scrollToPosition(Vec2(x, inner_->getPositionY()), time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
    const Vec2 min = getMinContainerOffset();
    scrollToPosition(Vec2(min.x * clampPercent(percent.x) / 100.0f, min.y * (1.0f - clampPercent(percent.y) / 100.0f)),
                     time, attenuated);
}

void ScrollView::scrollToPosition(const Vec2& position, float time, bool attenuated) {
    stopAutoScroll();
    const Vec2 target = clampOffset(position);
    // This path sends no AUTOSCROLL_ENDED. It also keeps a zero duration away from the division in
    // stepAutoScroll().
    if (time <= 0 || target == inner_->getPosition()) {
        moveContainerTo(target);
        return;
    }
    autoScrolling_ = true;
    autoAttenuated_ = attenuated;
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoTime_ = time;
    autoElapsed_ = 0;
    schedule([this](float dt) { stepAutoScroll(dt); }, kAutoScrollKey);
}

void ScrollView::stepAutoScroll(float dt) {
    autoElapsed_ += dt;
    // The cap keeps a long frame from carrying the container past its target.
    float t = std::min(1.0f, static_cast<float>(autoElapsed_ / autoTime_));
    // Cubic slow-down: halfway through the time, 1 - 0.5^3 = 0.875 of the distance is covered. At
    // t = 1 the result is exactly 1, so the end test below still works.
    if (autoAttenuated_) t = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    if (t >= 1.0f) {
        // Stopping comes first so that a new scroll started by the hook or the listener below is
        // not cancelled here.
        stopAutoScroll();
        moveContainerTo(autoTo_);
        sendEvent(EventType::AUTOSCROLL_ENDED);
        return;
    }
    // Computed from the fixed start point each time, so rounding errors do not add up over the
    // frames.
    moveContainerTo(autoFrom_ + (autoTo_ - autoFrom_) * t);
}

// Leaves the container where it is and sends no event, so an interrupted scroll never reports
// AUTOSCROLL_ENDED.
void ScrollView::stopAutoScroll() {
    if (!autoScrolling_) return;
    autoScrolling_ = false;
    unschedule(kAutoScrollKey);
}

// --- children ------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (inner_)
        inner_->addChild(child, localZOrder, tag);
    else
        Layout::addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (inner_)
        inner_->addChild(child, localZOrder, name);
    else
        Layout::addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // A node that is not in the container, such as the container itself, is left to the base
    // class.
    if (child && inner_ && child->getParent() == inner_)
        inner_->removeChild(child, cleanup);
    else
        Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Empties the container but keeps it, since the rest of the class relies on it.
    if (inner_) inner_->removeAllChildrenWithCleanup(cleanup);
}

// --- touches -------------------------------------------------------------------

Vec2 ScrollView::scrollAxes(const Vec2& delta) const {
    // Movement off the scrolling axis counts as zero, so a sideways swipe on a vertical view, or
    // any swipe with NONE, never becomes a drag and ends as a tap.
    switch (direction_) {
        case Direction::VERTICAL: return Vec2(0, delta.y);
        case Direction::HORIZONTAL: return Vec2(delta.x, 0);
        case Direction::BOTH: return delta;
        case Direction::NONE: break;
    }
    return Vec2(0, 0);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    // No sender: the touch landed on the view itself, so there is no child whose press a drag
    // would have to cancel.
    beginTracking(touch, nullptr);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    trackMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    endTracking(touch, false);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    endTracking(touch, true);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            if (!isEnabled() || !isTouchEnabled()) return;
            // Only the start is tested against the view's area. Later events are matched by touch
            // id, so a drag goes on when the finger leaves the view.
            if (!hitTest(touch->getLocation()) || !isClippingParentContainsPoint(touch->getLocation())) return;
            beginTracking(touch, sender);
            break;
        case TouchEventType::MOVED: trackMove(touch); break;
        case TouchEventType::ENDED: endTracking(touch, false); break;
        case TouchEventType::CANCELED: endTracking(touch, true); break;
    }
}

void ScrollView::beginTracking(Touch* touch, Widget* sender) {
    stopAutoScroll();
    tracking_ = true;
    dragging_ = false;
    touchId_ = touch->getId();
    touchStart_ = touchLast_ = touch->getLocation();
    pressedChild_ = sender;
    onTrackingBegan(touchStart_);
}

void ScrollView::trackMove(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    const Vec2 at = touch->getLocation();
    if (!dragging_) {
        const Vec2 moved = scrollAxes(at - touchStart_);
        // Exactly 8 points is still a tap; the drag starts beyond that.
        if (std::max(std::fabs(moved.x), std::fabs(moved.y)) <= kDragThreshold) return;
        dragging_ = true;
        // The callbacks below may drop the last outside reference to this view, and members are
        // still read after them.
        RefPtr<ScrollView> keep(this);
        if (pressedChild_) pressedChild_->cancelPress();
        cancelPress();
        onDragBegan();
        sendEvent(EventType::DRAG_BEGAN);
        if (!tracking_) return; // a hook cancelled the tracking
    }
    // touchLast_ still holds the starting point when a drag begins, so the first step includes the
    // threshold distance: a finger 10 points away moves the container by 10.
    const Vec2 delta = scrollAxes(at - touchLast_);
    touchLast_ = at;
    const Vec2 from = inner_->getPosition();
    Vec2 to = from + delta;
    if (bounce_) {
        const Vec2 inside = clampOffset(to);
        // Each axis is slowed separately, and the whole step is halved once its end lies outside:
        // from -4 with a delta of 10, the full step would reach 6, so the container goes to 1.
        if (inside.x != to.x) to.x = from.x + delta.x * 0.5f;
        if (inside.y != to.y) to.y = from.y + delta.y * 0.5f;
    } else {
        to = clampOffset(to);
    }
    moveContainerTo(to);
}

void ScrollView::endTracking(Touch* touch, bool cancelled) {
    if (!tracking_ || touch->getId() != touchId_) return;
    RefPtr<ScrollView> keep(this);
    // The state is cleared before any callback, so a listener sees the drag as over and a call to
    // cancelTouchTracking() from it returns at once.
    tracking_ = false;
    const bool dragged = dragging_;
    dragging_ = false;
    pressedChild_ = nullptr;
    if (dragged) sendEvent(EventType::DRAG_ENDED);
    if (cancelled)
        onTrackingCancelled();
    else
        onTrackingEnded(touch->getLocation(), !dragged);
    // scrollToPosition() clamps the current position, which makes the nearest bound the target.
    // Taps are checked too, since a touch may have stopped a slide-back halfway.
    if (isOutOfBounds()) scrollToPosition(inner_->getPosition(), kBounceBackTime, true);
}

void ScrollView::cancelTouchTracking() {
    if (!tracking_) return;
    RefPtr<ScrollView> keep(this);
    // With this flag down, the finger's later moves and its lifting are ignored. trackMove()
    // checks it again after its callbacks for the same reason.
    tracking_ = false;
    const bool dragged = dragging_;
    dragging_ = false;
    pressedChild_ = nullptr;
    cancelPress();
    if (dragged) sendEvent(EventType::DRAG_ENDED);
    onTrackingCancelled();
    if (isOutOfBounds()) scrollToPosition(inner_->getPosition(), kBounceBackTime, true);
}

} // namespace engine::ui
