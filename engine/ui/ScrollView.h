#pragma once
// A clipped view onto a larger inner container that the finger drags. The
// scrolling core of ListView and TableView.
//
// Geometry: the view is this widget's content size; the inner container is a
// Layout child, anchor (0, 0), at least as large as the view. Its position
// (getInnerContainerPosition) is the offset of the container's bottom-left
// corner from the view's bottom-left corner, so it lies in
//   x: [viewWidth - innerWidth, 0]   (0 shows the left edge)
//   y: [viewHeight - innerHeight, 0] (0 shows the bottom, the minimum the top).
// Children added to the scroll view go into the inner container;
// getInnerContainer()->getChildren() lists them.
//
// Dragging: a touch that begins in the view is tracked; it becomes a drag once
// it has moved more than kDragThreshold points along a scrolling axis, and
// only then does the container follow the finger. A tap is therefore never a
// drag, and a drag cancels the press of the widget under the finger (see
// Widget). Without bounce the container stops at its bounds; with bounce it
// follows the finger at half speed beyond them and slides back in
// kBounceBackTime seconds when the finger lifts. There is no fling: the
// container stays where the finger left it. No scroll bar is drawn; the flag
// is kept for layout files.
//
// Percentages: vertical 0 is the top and 100 the bottom; horizontal 0 the left
// and 100 the right; values outside 0..100 are clamped.
//
// Animated scrolls (scrollTo...) run on this node's per-frame schedule, so
// they advance only while the view is running; with `attenuated` they slow
// down towards the end. A new scroll, a jump or a touch stops the one running.

#include "engine/ui/Layout.h"

#include <functional>

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { CONTAINER_MOVED, DRAG_BEGAN, DRAG_ENDED, AUTOSCROLL_ENDED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kDragThreshold = 8.0f;
    static constexpr float kBounceBackTime = 0.3f;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return inner_; }
    // At least the view's size; the container's top edge stays where it was on
    // screen (then the position is clamped).
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Clamped into the bounds above.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    Vec2 getMinContainerOffset() const;
    Vec2 getMaxContainerOffset() const { return Vec2(0, 0); }

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void addEventListener(EventCallback callback) { events_ = std::move(callback); }

    // --- jumps (at once) and scrolls (animated over `time` seconds) ---------------
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    // Scrolls the container to a position (clamped); a time of 0 or less jumps.
    void scrollToPosition(const Vec2& position, float time, bool attenuated);
    bool isAutoScrolling() const { return autoScrolling_; }
    void stopAutoScroll();

    bool isDragging() const { return dragging_; }
    // Stops following the finger of the touch in progress: the rest of that
    // touch neither scrolls nor taps (an out-of-bounds container slides back).
    void cancelTouchTracking();

    // --- children go to the inner container -------------------------------------
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    using Node::addChild;

    void setContentSize(const Size& size) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

protected:
    bool interceptsDescendantTouches() const override { return true; }

    // Hooks for the views built on this core.
    virtual void onContainerMoved() {}
    virtual void onTrackingBegan(const Vec2& /*worldPoint*/) {}
    virtual void onDragBegan() {}
    // The finger lifted; `tapped` when it never became a drag.
    virtual void onTrackingEnded(const Vec2& /*worldPoint*/, bool /*tapped*/) {}
    virtual void onTrackingCancelled() {}

    // Moves the container without clamping (drags beyond the bounds).
    void moveContainerTo(const Vec2& position);
    Vec2 clampOffset(const Vec2& position) const;
    void sendEvent(EventType type);

private:
    void beginTracking(Touch* touch, Widget* sender);
    void trackMove(Touch* touch);
    void endTracking(Touch* touch, bool cancelled);
    Vec2 scrollAxes(const Vec2& delta) const;
    bool isOutOfBounds() const;
    void stepAutoScroll(float dt);

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool scrollBar_ = true;
    EventCallback events_;

    bool tracking_ = false;
    bool dragging_ = false;
    int touchId_ = -1;
    Vec2 touchStart_;
    Vec2 touchLast_;
    RefPtr<Widget> pressedChild_;

    bool autoScrolling_ = false;
    bool autoAttenuated_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0.0f;
    double autoElapsed_ = 0.0;
};

} // namespace engine::ui
