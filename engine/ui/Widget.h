#pragma once
// The base of every touchable UI element (namespace engine::ui).
//
// Touches: a widget hears touches once touch is enabled (off at creation,
// except where a subclass says otherwise). Its listener is a scene-graph one,
// so the topmost visible widget is asked first, before the layer that holds
// it. A touch-began is claimed when the widget is enabled, the point lies in
// its content rectangle (in world space, so scale, rotation and parents
// count) and inside every clipping ancestor (a Layout or ScrollView with
// clipping on); with swallowing (on at creation) nothing below hears it.
//
// While a claimed finger moves, the widget stays highlighted (pressed) only
// while the finger is over it. When the finger lifts over it the touch
// callback gets ENDED and the click callback runs; lifted elsewhere, or
// cancelled, the touch callback gets CANCELED and there is no click.
//
// A widget that swallows also hands its touch phases to the nearest enclosing
// scroll view (propagation, on at creation), so a list of buttons still
// scrolls; once that view starts dragging it cancels the widget's press
// (CANCELED, no click). A widget that does not swallow lets the touch go on
// to the scroll view's own listener instead, and must tell a drag from a tap
// itself.
//
// Enabled and bright: a disabled widget takes no touches; subclasses draw it
// with their disabled look, as they do when it is not bright.

#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Scale9Sprite;
class Touch;
} // namespace engine

namespace engine::ui {

// Where a picture comes from: a file through the texture cache, or a sprite
// frame name of the sprite-frame cache.
enum class TextureResType { LOCAL, PLIST };

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

class Widget : public Node {
public:
    using ClickCallback = std::function<void(Ref* sender)>;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    Widget() = default;
    bool init() override;

    // --- touches ------------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
    bool isPropagateTouchEvents() const { return propagate_; }
    // Each replaces the previous callback; an empty one clears it.
    void addClickEventListener(ClickCallback callback) { click_ = std::move(callback); }
    void addTouchEventListener(TouchCallback callback) { touch_ = std::move(callback); }

    // The point (world space) is in the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The point is inside every clipping ancestor.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    // Where the widget's position lies in world space (its parent's space
    // converted); a row that must tell a scroll from a tap compares it.
    Vec2 getWorldPosition() const;

    // Design points of the touch in progress (or the last one).
    const Vec2& getTouchBeganPosition() const { return beganAt_; }
    const Vec2& getTouchMovePosition() const { return movedAt_; }
    const Vec2& getTouchEndPosition() const { return endedAt_; }

    // --- states -------------------------------------------------------------
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Pressed: a claimed finger is down over the widget.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // True (the default for pictures and texts): the content size follows
    // the content (a picture's size, a text's extent). False: the size set
    // with setContentSize holds and the content is fitted to it. Setting a
    // content size turns adaptation off; turning it on again re-adapts.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;

    // --- the widget's own touch handler ---------------------------------------
    // Subclasses override these for their own gestures; the base ones do what
    // the header comment says.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A descendant that claimed a touch reports its phases here (see
    // propagation above); scroll views act on them, the base ignores them.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // Drops the touch in progress: no longer pressed, the touch callback gets
    // CANCELED, and the rest of that finger is ignored (no click).
    void cancelPress();
    bool isTrackingTouch() const { return tracking_; }

protected:
    // The picture of a widget part, by file or frame name; false (logged) when
    // the frame is unknown. Keeps the sprite's size when one was set.
    static bool loadPicture(Scale9Sprite* sprite, const std::string& name, TextureResType type);
    // Centres a picture on `size`: stretched in nine slices with `scale9`,
    // scaled to it when `fixedSize`, else at its own size; then zoomed.
    static void fitPicture(Scale9Sprite* sprite, const Size& size, bool scale9, bool fixedSize, float zoom = 1.0f);

    virtual void onPressStateChanged() {}
    // The content size changed (adapted or set); lay the parts out again.
    virtual void onSizeChanged() {}
    // The size the content would have by itself.
    virtual Size getAutoRenderSize() const { return getContentSize(); }
    // After the content changed: adapt the size when adapting, else refit.
    void refreshContentSize();
    virtual void onStateLookChanged() {}
    void sendTouchEvent(TouchEventType type);
    void sendClick();
    // The nearest ancestor widget that wants its descendants' touches.
    Widget* findInterceptingAncestor() const;
    virtual bool interceptsDescendantTouches() const { return false; }
    // Descendants are drawn (and touched) only inside this widget's rectangle.
    virtual bool isClippingDescendants() const { return false; }
    void propagate(TouchEventType type, Touch* touch);

private:
    void registerListener();
    // The finger lifted or was cancelled: hands that phase on and ends the
    // forwarding; true when the press was still alive (and is now over).
    bool releaseFinger(Touch* touch, TouchEventType phase);

    EventListenerTouchOneByOne* listener_ = nullptr; // owned by the dispatcher
    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool tracking_ = false; // the press of the finger is alive
    bool forwarding_ = false; // the finger's phases go to the scroll view
    bool ignoreSize_ = true;
    bool adapting_ = false;
    Vec2 beganAt_, movedAt_, endedAt_;
    ClickCallback click_;
    TouchCallback touch_;
};

} // namespace engine::ui
