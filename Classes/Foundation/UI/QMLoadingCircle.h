#pragma once
// The full-window "please wait" cover shown while requests are in flight: a
// dim layer and a turning picture. It stays hidden for its first half second,
// so quick requests never flash it, but it swallows every touch from the
// moment it is on stage until it leaves.
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class QMLoadingCircle : public engine::Layer {
public:
    static constexpr float kShowDelay = 0.5f;
    static constexpr int kTouchPriority = -1000;

    static QMLoadingCircle* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

private:
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr; // owned by the dispatcher while registered
};
