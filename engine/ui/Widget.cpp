/*
 * Handles presses, sizing and picture placement for widgets. While touch is enabled, a listener
 * feeds the four touch handlers, which turn one finger into touch callbacks and a click. Two flags
 * run through a press: tracking_ says it still belongs to this widget, forwarding_ that the finger
 * is passed on to the nearest intercepting ancestor; cancelPress clears only the first. Sizing
 * goes through refreshContentSize, which either measures the widget or, once a size was set from
 * outside, lays it out again through onSizeChanged.
 */
#include "engine/ui/Widget.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine::ui {

Widget* Widget::create() { return makeAutoreleased<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else if (listener_) {
        // Without a director there is no dispatcher to remove the listener from, so only the
        // pointer is dropped.
        if (Director* director = Director::instanceIfExists()) {
            director->getEventDispatcher()->removeEventListener(listener_);
        }
        listener_ = nullptr;
    }
}

void Widget::registerListener() {
    auto* listener = EventListenerTouchOneByOne::create();
    // Applies a swallow setting made while touch was off; setSwallowTouches can only reach a
    // listener that exists.
    listener->setSwallowTouches(swallow_);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    if (Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this)) {
        listener_ = listener;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

// The edges count as inside: a widget of 100 x 40 is hit at both (0, 0) and (100, 40) in its own
// space.
bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

Vec2 Widget::getWorldPosition() const {
    return getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        // The qualified call tests the ancestor's plain content rectangle, even where its class
        // overrides hitTest.
        if (w && w->isClippingDescendants() && !w->Widget::hitTest(worldPoint)) return false;
    }
    return true;
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // A press under way ends with CANCELED; enabled_ is already false when that callback runs.
    if (!enabled) cancelPress();
    onStateLookChanged();
}

void Widget::setBright(bool bright) {
    if (bright == bright_) return;
    bright_ = bright;
    onStateLookChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    refreshContentSize();
}

void Widget::setContentSize(const Size& size) {
    // A size set from outside ends adapting. Calls from refreshContentSize are marked by adapting_
    // and leave the mode as it is.
    if (!adapting_) ignoreSize_ = false;
    Node::setContentSize(size);
    onSizeChanged();
}

// With a fixed size the content may still have changed, so the layout runs again without a resize.
void Widget::refreshContentSize() {
    if (!ignoreSize_) {
        onSizeChanged();
        return;
    }
    adapting_ = true;
    setContentSize(getAutoRenderSize());
    adapting_ = false;
}

// Returning false leaves the touch to other listeners, and its later phases do not come here. The
// state is set before the callbacks run, so a callback or an intercepting ancestor can already
// cancel the press.
bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!enabled_ || !touchEnabled_) return false;
    const Vec2& at = touch->getLocation();
    if (!hitTest(at) || !isClippingParentContainsPoint(at)) return false;
    beganAt_ = movedAt_ = at;
    tracking_ = true;
    forwarding_ = true;
    setHighlighted(true);
    // A callback may remove this widget from the scene; the reference keeps it alive until
    // propagate is done.
    RefPtr<Widget> keep(this);
    sendTouchEvent(TouchEventType::BEGAN);
    propagate(TouchEventType::BEGAN, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    movedAt_ = touch->getLocation();
    if (tracking_) {
        // The highlight follows the finger: it goes off outside the rectangle and comes back on
        // return, while MOVED is sent in both cases.
        setHighlighted(hitTest(movedAt_));
        sendTouchEvent(TouchEventType::MOVED);
    }
    // A cancelled press still hands the finger on: the scroll view that
    // cancelled it keeps following it.
    if (forwarding_) propagate(TouchEventType::MOVED, touch);
}

// Returns whether the press is still this widget's to finish. The ancestor hears the phase first
// and may call cancelPress meanwhile, so tracking_ is read only afterwards. After a cancelled
// press this returns false, and the widget's callbacks get no second ending.
bool Widget::releaseFinger(Touch* touch, TouchEventType phase) {
    endedAt_ = touch->getLocation();
    if (forwarding_) {
        forwarding_ = false;
        propagate(phase, touch);
    }
    if (!tracking_) return false;
    tracking_ = false;
    return true;
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    if (!releaseFinger(touch, TouchEventType::ENDED)) return;
    // Read before the highlight is cleared. It holds the result of the last move, so a finger
    // lifted after sliding off gives CANCELED and no click.
    const bool inside = highlighted_;
    setHighlighted(false);
    if (inside) {
        sendTouchEvent(TouchEventType::ENDED);
        sendClick();
    } else {
        sendTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    if (!releaseFinger(touch, TouchEventType::CANCELED)) return;
    setHighlighted(false);
    sendTouchEvent(TouchEventType::CANCELED);
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {}

// Does nothing when no press is tracked, so CANCELED is sent at most once for a press.
void Widget::cancelPress() {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    RefPtr<Widget> keep(this);
    sendTouchEvent(TouchEventType::CANCELED);
}

void Widget::sendTouchEvent(TouchEventType type) {
    if (!touch_) return;
    TouchCallback callback = touch_; // the callback may replace itself
    callback(this, type);
}

void Widget::sendClick() {
    if (!click_) return;
    ClickCallback callback = click_;
    callback(this);
}

// Stops at the nearest intercepting widget; those further up are not told from here.
Widget* Widget::findInterceptingAncestor() const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->interceptsDescendantTouches()) return w;
    }
    return nullptr;
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    // A widget that lets touches through is heard by the scroll view directly.
    if (!propagate_ || !swallow_) return;
    if (Widget* ancestor = findInterceptingAncestor()) {
        RefPtr<Widget> keep(ancestor);
        ancestor->interceptTouchEvent(type, this, touch);
    }
}

// On false the sprite keeps the picture it had.
bool Widget::loadPicture(Scale9Sprite* sprite, const std::string& name, TextureResType type) {
    if (!sprite || name.empty()) return false;
    if (type == TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame) {
            logError("widget: no sprite frame \"%s\"", name.c_str());
            return false;
        }
        sprite->setSpriteFrame(frame);
        return true;
    }
    sprite->setTexture(TextureCache::getInstance()->addImage(name));
    return true;
}

// For an original of 50 x 50, a size of 100 x 25 and zoom 1.2, a fixed-size picture is scaled by
// (2.4, 0.6). With scale9 the sprite is resized to 100 x 25 instead and scaled by 1.2 on both
// axes.
void Widget::fitPicture(Scale9Sprite* sprite, const Size& size, bool scale9, bool fixedSize, float zoom) {
    sprite->setPosition(Vec2(size.width / 2, size.height / 2));
    const Size& original = sprite->getOriginalSize();
    if (scale9) {
        sprite->setContentSize(size);
        sprite->setScale(zoom);
        return;
    }
    // Undoes a size left by an earlier scale9 layout, as the factors below are relative to the
    // original size.
    sprite->setContentSize(original);
    // An empty original would divide by zero, so it gets the plain zoom.
    if (fixedSize && original.width > 0 && original.height > 0) {
        sprite->setScale(zoom * size.width / original.width, zoom * size.height / original.height);
    } else {
        sprite->setScale(zoom);
    }
}

} // namespace engine::ui
