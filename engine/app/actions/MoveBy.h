#pragma once
// Moves the node by a delta over a duration (seconds).

#include "engine/app/actions/PropertyTween.h"

namespace engine {

class MoveBy : public PropertyTween<tween::Position> {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDelta(float duration, const Vec2& delta) { return initTween(duration, delta, true); }

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
};

} // namespace engine
