#pragma once
// The tutorial overlay: lets touches through only inside the step's highlight
// rectangle, shows a pointing hand and an optional tip. A tap inside reaches
// the game's control below and advances the tutorial at the same time.
//
// Two listeners on the director's dispatcher: a pass-through one at -9999
// that sees every touch first and advances on a tap inside, and a swallowing
// one at -9998 that blocks every touch outside (all of them while the step
// waits out its delay).

#include "engine/scene/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class SkeletonAnimation;
class Sprite;
class Touch;
} // namespace engine

class QMGuideLayer : public engine::Layer {
public:
    static constexpr const char* kHighlightPicture = "pic/icon/icon_10001.png";
    static constexpr const char* kHeadPicture = "pic/guidePic/guide_head.png";
    static constexpr int kPassPriority = -9999;
    static constexpr int kSwallowPriority = -9998;

    static QMGuideLayer* create();
    bool init() override;

    void SetInfo(int group, int step);
    // Removes both listeners from the dispatcher.
    void clean();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    bool onTransmitTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTransmitTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTransmitTouchEnded(engine::Touch* touch, engine::Event* event);

    bool isInside(engine::Touch* touch) const;
    bool isGuideEnabled() const { return enabled_; }
    engine::Node* getHighlight() const { return highlight_; }
    engine::Node* getTipHead() const { return tipHead_; }
    engine::Label* getTipLabel() const { return tipLabel_; }
    engine::Node* getHand() const { return hand_; }

private:
    engine::EventListenerTouchOneByOne* swallow_ = nullptr; // owned by the dispatcher
    engine::EventListenerTouchOneByOne* pass_ = nullptr; // owned by the dispatcher
    engine::Node* container_ = nullptr;
    engine::Node* highlight_ = nullptr;
    engine::Node* tipHead_ = nullptr;
    engine::Label* tipLabel_ = nullptr;
    engine::Node* hand_ = nullptr;
    engine::Size highlightSize_;
    bool enabled_ = true;
};
