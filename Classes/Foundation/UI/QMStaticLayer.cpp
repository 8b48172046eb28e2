/*
 * Takes a layer through opening and closing. open and close start the subclass's animation through
 * onOpen and onClose, block touches, and run finishOpen or finishClose at once or after the
 * returned number of seconds. open_ and closing_ turn away calls that come at the wrong moment,
 * and onEnter and onExit do nothing while open_ is false, so a closed layer can sit in a running
 * scene without becoming active.
 */
#include "Classes/Foundation/UI/QMStaticLayer.h"

#include "Classes/Foundation/Shader/BlurEffect.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "engine/app/Director.h"
#include "engine/app/actions/RemoveSelf.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/LayerColor.h"

namespace {

void run(const QMStaticLayer::Callback& callback) {
    if (callback) callback();
}

} // namespace

QMStaticLayer* QMStaticLayer::create() { return engine::makeAutoreleased<QMStaticLayer>(); }

// A layout without a timeline still counts as loaded: layoutTimeline_ is then null, for which
// playAnimation answers 0. A second call makes the newer layout's timeline the kept one.
engine::Node* QMStaticLayer::addLayout(const char* file) {
    engine::Node* root = engine::LayoutReader::createNode(file);
    if (!root) return nullptr;
    addChild(root);
    layoutTimeline_ = engine::LayoutReader::createTimeline(file);
    if (layoutTimeline_) root->runAction(layoutTimeline_);
    return root;
}

float QMStaticLayer::playAnimation(engine::ActionTimeline* timeline, const char* name) {
    if (!timeline || !timeline->hasAnimation(name)) return 0.0f;
    timeline->play(name, false);
    return timeline->getAnimationDuration(name);
}

bool QMStaticLayer::init() {
    if (!Layer::init()) return false;

    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    // The listener is registered from the start, so it must be off while the layer is closed or it
    // would swallow touches unseen. open switches it on and finishClose off.
    listener_->setEnabled(false);

    dim_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity));
    addChild(dim_, kDimZOrder);

    setVisible(false);
    pause();
    open_ = false;
    return true;
}

// When the parent enters while this layer is closed, nothing is passed on to the base; open makes
// that call itself later.
void QMStaticLayer::onEnter() {
    if (!open_ || isRunning()) return;
    Layer::onEnter();
    onStaticEnter();
    engine::log("StaticLayer::onEnter");
}

void QMStaticLayer::onExit() {
    if (!open_) return;
    Layer::onExit();
    onStaticExit();
    engine::log("StaticLayer::onExit");
}

void QMStaticLayer::cleanup() {
    // The pending step would have lifted the block; dropped with the layer,
    // it would leave the whole game deaf to touches.
    if (isScheduled(kOpenKey) || isScheduled(kCloseKey)) VornTools::unblockAllTouch();
    Layer::cleanup();
}

bool QMStaticLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void QMStaticLayer::onTouchMoved(engine::Touch*, engine::Event*) {}
void QMStaticLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void QMStaticLayer::open() {
    if (open_) return;
    open_ = true;
    setVisible(true);
    listener_->setEnabled(true);

    const float duration = onOpen();
    if (blur_) blur_->open(kBlurOpenTime);
    run(beforeOpen_);
    VornTools::blockAllTouch();

    // Entered even when the scene is not running yet; the enter hook then
    // finds the layer running and does not enter it twice.
    Layer::onEnter();
    onStaticEnter();

    if (duration > 0.0f) {
        scheduleOnce([this](float) { finishOpen(); }, duration, kOpenKey);
    } else {
        finishOpen();
    }
}

void QMStaticLayer::finishOpen() {
    // Runs while touches are still blocked.
    run(afterOpen_);
    VornTools::unblockAllTouch();
}

void QMStaticLayer::close() {
    if (!open_ || closing_) return;
    closing_ = true;
    // Not open yet: the opening's after-open callback no longer applies.
    unschedule(kOpenKey);

    const float duration = onClose();
    // With a length of 0 there is nothing to fade over, and finishClose ends the blur through
    // closeNow.
    if (blur_ && duration > 0.0f) blur_->close(duration);
    run(beforeClose_);
    VornTools::blockAllTouch();

    if (duration > 0.0f) {
        scheduleOnce([this](float) { finishClose(); }, duration, kCloseKey);
    } else {
        finishClose();
    }
}

void QMStaticLayer::finishClose() {
    listener_->setEnabled(false);
    if (blur_) blur_->closeNow();
    // open_ and closing_ are both still set here, so an open or close called from this callback
    // has no effect.
    run(afterClose_);
    VornTools::unblockAllTouch();

    if (closeToRemove_) {
        // The open flag stays set, so leaving the parent runs onStaticExit
        // through the exit hook; closing_ stays set so nothing reopens or
        // closes a layer on its way out.
        runAction(engine::RemoveSelf::create());
        return;
    }
    // Clearing open_ first means a later exit of the parent finds the layer closed and does not
    // run onStaticExit a second time.
    open_ = false;
    closing_ = false;
    setVisible(false);
    Layer::onExit();
    onStaticExit();
}

void QMStaticLayer::enableBlur(engine::Node* target, int keepLive) {
    if (!blur_) {
        blur_ = BlurEffect::create();
        addChild(blur_, kBlurZOrder);
    }
    blur_->setTargetNode(target);
    blur_->setKeepLive(keepLive);
    // The dim layer lies above the blur (z order -1 over -2) and would darken it.
    dim_->setVisible(false);
}
