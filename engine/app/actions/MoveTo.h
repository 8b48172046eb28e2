#pragma once
// Moves the node to a position over a duration (seconds).

#include "engine/app/actions/PropertyTween.h"

namespace engine {

class MoveTo : public PropertyTween<tween::Position> {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithPosition(float duration, const Vec2& position) { return initTween(duration, position, false); }

    MoveTo* clone() const override;
};

} // namespace engine
