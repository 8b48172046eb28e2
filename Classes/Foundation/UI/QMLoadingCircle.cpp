/*
 * Builds a dim layer with an endlessly turning wheel and ties its touch listener to onEnter and
 * onExit, not to visibility. Touches are therefore held from entry on, while the picture appears
 * only if the cover is still there when the scheduled delay fires.
 */
#include "Classes/Foundation/UI/QMLoadingCircle.h"

#include "Classes/Foundation/Tools/Constant.h"
#include "engine/app/Director.h"
#include "engine/app/actions/RepeatForever.h"
#include "engine/app/actions/RotateBy.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

QMLoadingCircle* QMLoadingCircle::create() { return engine::makeAutoreleased<QMLoadingCircle>(); }

bool QMLoadingCircle::init() {
    if (!Layer::init()) return false;

    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150)));

    engine::Sprite* wheel = engine::Sprite::create("pic/ui/loading.png");
    wheel->setName("loading");
    wheel->setPosition(Constant::WIN_WIDTH / 2, Constant::WIN_HEIGHT / 2);
    wheel->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
    addChild(wheel);

    setVisible(false);
    scheduleOnce([this](float) { setVisible(true); }, kShowDelay, "show");
    return true;
}

void QMLoadingCircle::onEnter() {
    Layer::onEnter();
    // Keeps a repeated enter without an exit between from registering a second listener, whose
    // predecessor could then no longer be removed.
    if (touchListener_) return;
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // A fixed-priority listener is not bound to a node, so onExit has to remove it explicitly.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener_,
                                                                                             kTouchPriority);
}

void QMLoadingCircle::onExit() {
    if (touchListener_) {
        // At shutdown the director may already be gone; then only the pointer is dropped.
        if (engine::Director* director = engine::Director::instanceIfExists()) {
            director->getEventDispatcher()->removeEventListener(touchListener_);
        }
        touchListener_ = nullptr;
    }
    Layer::onExit();
}
