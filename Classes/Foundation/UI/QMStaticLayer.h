#pragma once
// The base of the game's dialogs, menus and panels: hidden, paused and deaf to
// touches until opened; timed opening and closing during which every touch of
// the game is blocked; while open it swallows each touch that reaches it (its
// children, and what is drawn above it, take theirs first), dims what lies
// below (or blurs it) and keeps the subclass's observers registered.
//
//   class QMVipDialog : public QMStaticLayer {
//   public:
//       static QMVipDialog* create() { return engine::makeAutoreleased<QMVipDialog>(); }
//       bool init() override { if (!QMStaticLayer::init()) return false; ...build...; return true; }
//   protected:
//       void onStaticEnter() override { ...addObserver... }
//       void onStaticExit() override { ...removeObserver... }
//       float onOpen() override { timeline_->play("open", false); return openLength; }
//       float onClose() override { timeline_->play("close", false); return closeLength; }
//   };
//
//   screen->addChild(dialog, 10);   // stays invisible and inactive
//   dialog->setAfterCloseCallback([this] { refresh(); });
//   dialog->open();  ...  dialog->close();
//
// onOpen and onClose start the subclass's own animation and answer its length
// in seconds (0: at once); the after-open callback (or the hiding) waits that
// long, and touches stay blocked meanwhile. Blocking does not nest: the first
// layer whose wait ends releases the block for all.
//
// States: closed, opening, open, closing, then closed again (or removed, after
// enableCloseToRemove). open() does nothing unless closed; close() does
// nothing unless opening or open. A close during the opening drops the
// pending after-open callback. A layer that leaves with its opening or
// closing unfinished releases the touch block it holds.
//
// The observers registered in onStaticEnter are removed in onStaticExit, which
// also runs when the open layer leaves the running scene, and onStaticEnter
// runs again when it comes back. Main thread only.

#include "engine/scene/Layer.h"

#include <cstdint>
#include <functional>

namespace engine {
class ActionTimeline;
class Event;
class EventListenerTouchOneByOne;
class LayerColor;
class Touch;
} // namespace engine

class BlurEffect;

class QMStaticLayer : public engine::Layer {
public:
    static constexpr uint8_t kDimOpacity = 150;
    static constexpr float kBlurOpenTime = 0.3f;
    static constexpr int kDimZOrder = -1;
    static constexpr int kBlurZOrder = -2;
    static constexpr const char* kOpenKey = "open";
    static constexpr const char* kCloseKey = "close";

    using Callback = std::function<void()>;

    static QMStaticLayer* create();
    bool init() override;

    void open();
    void close();
    void enableCloseToRemove() { closeToRemove_ = true; }
    // Blurs `target` behind the layer instead of dimming it; keepLive 1 keeps
    // the blurred copy following the target once open, 2 freezes it. Calling
    // again retargets the same effect. The target must outlive the last close.
    void enableBlur(engine::Node* target, int keepLive);

    void setBeforeOpenCallback(Callback callback) { beforeOpen_ = std::move(callback); }
    void setAfterOpenCallback(Callback callback) { afterOpen_ = std::move(callback); }
    void setBeforeCloseCallback(Callback callback) { beforeClose_ = std::move(callback); }
    void setAfterCloseCallback(Callback callback) { afterClose_ = std::move(callback); }

    bool isOpen() const { return open_; }
    bool isClosing() const { return closing_; }
    engine::LayerColor* getDimMask() const { return dim_; }
    BlurEffect* getBlurEffect() const { return blur_; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return listener_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

protected:
    virtual void onStaticEnter() {}
    virtual void onStaticExit() {}
    virtual float onOpen() { return 0.0f; }
    virtual float onClose() { return 0.0f; }

    // Builds a layout file, adds its root as a child and runs its timeline
    // (kept as the layout timeline); null when the file does not load (the
    // reader logs why).
    engine::Node* addLayout(const char* file);
    engine::ActionTimeline* getLayoutTimeline() const { return layoutTimeline_; }

    // Plays the layout timeline's named animation once and answers its length
    // in seconds, what onOpen and onClose return; 0 (nothing played) for a
    // missing timeline or animation.
    static float playAnimation(engine::ActionTimeline* timeline, const char* name);

private:
    void finishOpen();
    void finishClose();

    engine::EventListenerTouchOneByOne* listener_ = nullptr; // owned by the dispatcher
    engine::ActionTimeline* layoutTimeline_ = nullptr; // runs on the layout's root
    engine::LayerColor* dim_ = nullptr; // child
    BlurEffect* blur_ = nullptr; // child, made by enableBlur
    bool open_ = false;
    bool closing_ = false;
    bool closeToRemove_ = false;
    Callback beforeOpen_;
    Callback afterOpen_;
    Callback beforeClose_;
    Callback afterClose_;
};
