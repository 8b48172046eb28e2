#pragma once
// A short message that rises, stays and fades: 0.3 s up by 40 points while
// fading in, 0.7 s still, 0.3 s fading out, 1.3 s in all. Its animation starts
// once it is on stage. When it has faded it takes itself out of its parent,
// so toasts leave nothing behind.
#include "engine/scene/Layer.h"

#include <string>

class Toast : public engine::Layer {
public:
    static constexpr float kRiseTime = 0.3f;
    static constexpr float kStayTime = 0.7f;
    static constexpr float kFadeTime = 0.3f;
    static constexpr float kRise = 40.0f;

    static Toast* create(const std::string& text);
    // The coded messages of the game; a code without one gives an empty toast.
    static Toast* create(int code);
    // The text of a message code, "" for a code without one.
    static std::string messageForCode(int code);

    bool initWithText(const std::string& text);
};
