/*
 * Filters touches for one tutorial step with two fixed-priority listeners that share
 * highlightSize_ and enabled_. SetInfo loads a step's row and places the highlight, tip and hand.
 * From then on a touch is tested against the highlight: outside, the swallowing listener claims
 * it; inside, that listener declines it and the pass-through one reports the finished tap to
 * QMGuideManager::showNext. The listeners capture this layer, so clean has to run before the layer
 * is destroyed.
 */
#include "Classes/Screens/Guide/QMGuideLayer.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Screens/Guide/QMGuideManager.h"
#include "engine/app/Director.h"
#include "engine/app/actions/CallFunc.h"
#include "engine/app/actions/DelayTime.h"
#include "engine/app/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

// A picture, or a plain node of no size when the picture is missing, so the
// overlay keeps its shape.
engine::Node* pictureOrNode(const char* file) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::logError("guide: no picture %s", file);
    return engine::Node::create();
}

} // namespace

QMGuideLayer* QMGuideLayer::create() { return engine::makeAutoreleased<QMGuideLayer>(); }

bool QMGuideLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // While this is false the swallowing listener claims whatever touch reaches it and the
    // pass-through one ignores it.
    enabled_ = true;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();

    swallow_ = engine::EventListenerTouchOneByOne::create();
    swallow_->setSwallowTouches(true);
    swallow_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    swallow_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    swallow_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    dispatcher->addEventListenerWithFixedPriority(swallow_, kSwallowPriority);

    // A 1280x720 node anchored at its middle and placed at (640, 360) has its lower left corner at
    // (0, 0), so tip and hand positions count from the same origin as the highlight, which hangs
    // on the layer itself.
    container_ = engine::Node::create();
    container_->setContentSize(engine::Size(1280, 720));
    container_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    container_->setPosition(engine::Vec2(640, 360));
    addChild(container_);

    highlight_ = pictureOrNode(kHighlightPicture);
    // The highlight is invisible and serves as geometry: isInside converts touches into its space.
    highlight_->setOpacity(0);
    addChild(highlight_);

    pass_ = engine::EventListenerTouchOneByOne::create();
    // Not swallowing is what lets a tap inside the highlight travel on to the game's control after
    // this listener has seen it.
    pass_->setSwallowTouches(false);
    pass_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTransmitTouchBegan(t, e); };
    pass_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTransmitTouchMoved(t, e); };
    pass_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTransmitTouchEnded(t, e); };
    dispatcher->addEventListenerWithFixedPriority(pass_, kPassPriority);

    tipHead_ = pictureOrNode(kHeadPicture);
    container_->addChild(tipHead_);
    if (engine::SkeletonAnimation* hand =
            SkeletonManager::getInstance()->createAnimation("spine/ui/hand.json", "spine/ui/hand.atlas")) {
        hand->setAnimation(0, "hand", true);
        hand_ = hand;
    } else {
        hand_ = engine::Node::create();
    }
    container_->addChild(hand_);
    tipLabel_ = engine::Label::createWithTTF("", "fonts/heiti.ttf", 28, engine::Size(260, 110),
                                             engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    // A label that can't be created leaves the tutorial running without text; SetInfo checks the
    // pointer again. As a child of tipHead_ the label is hidden together with it.
    if (tipLabel_) {
        tipLabel_->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
        tipLabel_->setPosition(engine::Vec2(340, 90));
        tipHead_->addChild(tipLabel_);
    }
    return true;
}

// Shows the given step. When the table has no such row the overlay keeps its previous step,
// visibility and blocking state.
void QMGuideLayer::SetInfo(int group, int step) {
    const Guide_Info* row = QMDataManager::getInstance()->m_GuideInfo->getInfoByTypeAndStep(group, step);
    if (!row) {
        return;
    }
    highlight_->setPosition(row->pos);
    highlight_->setContentSize(row->size);
    highlightSize_ = row->size;
    tipHead_->setVisible(row->isShowTxt);
    if (row->isShowTxt) {
        tipHead_->setPosition(row->tipPos);
        if (tipLabel_) tipLabel_->setString(row->tipTxt);
    }
    hand_->setPosition(row->handPos);
    // Cancels the reveal still pending from an earlier delayed step; otherwise its callback would
    // show this step and enable its taps before this step's own delay is over.
    stopAllActions();
    if (row->delay > 0) {
        setVisible(false);
        enabled_ = false;
        runAction(engine::Sequence::create(engine::DelayTime::create(row->delay), engine::CallFunc::create([this] {
                                               setVisible(true);
                                               enabled_ = true;
                                           })));
    } else {
        setVisible(true);
        enabled_ = true;
    }
}

void QMGuideLayer::clean() {
    // The dispatcher belongs to the director, which may already be gone at shutdown, so it is
    // asked for without being created. Clearing both pointers makes a second call harmless.
    engine::Director* director = engine::Director::instanceIfExists();
    if (director) {
        if (swallow_) director->getEventDispatcher()->removeEventListener(swallow_);
        if (pass_) director->getEventDispatcher()->removeEventListener(pass_);
    }
    swallow_ = nullptr;
    pass_ = nullptr;
}

// The borders count as inside: with a highlight of 100x50, the local points (0, 0) and (100, 50)
// both hit, while (101, 50) misses.
bool QMGuideLayer::isInside(engine::Touch* touch) const {
    const engine::Vec2 p = highlight_->convertToNodeSpace(touch->getLocation());
    return p.x >= 0 && p.y >= 0 && p.x <= highlightSize_.width && p.y <= highlightSize_.height;
}

bool QMGuideLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!enabled_) {
        return true; // every touch is blocked while the step waits
    }
    // Returning true claims the touch, and this listener swallows what it claims. A touch inside
    // returns false and goes on to the listeners below.
    return !isInside(touch);
}

void QMGuideLayer::onTouchMoved(engine::Touch*, engine::Event*) {}

void QMGuideLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

bool QMGuideLayer::onTransmitTouchBegan(engine::Touch* touch, engine::Event*) { return enabled_ && isInside(touch); }

void QMGuideLayer::onTransmitTouchMoved(engine::Touch*, engine::Event*) {}

void QMGuideLayer::onTransmitTouchEnded(engine::Touch* touch, engine::Event*) {
    // The finger has to start and lift inside the highlight, so dragging out of it doesn't
    // advance. showNext may remove and release this layer, so nothing after that call may use its
    // members.
    if (isInside(touch)) {
        engine::log("点击选择区域");
        QMGuideManager::getInstance()->showNext();
    }
}
