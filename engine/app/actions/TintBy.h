#pragma once
// Tints the node's colour by signed deltas per channel over a duration
// (seconds); a channel stops at 0 or 255.

#include "engine/app/actions/PropertyTween.h"

namespace engine {

class TintBy : public PropertyTween<tween::Colour> {
public:
    static TintBy* create(float duration, int deltaR, int deltaG, int deltaB);
    bool initWithDeltas(float duration, int deltaR, int deltaG, int deltaB) {
        return initTween(duration, {float(deltaR), float(deltaG), float(deltaB)}, true);
    }

    TintBy* clone() const override;
    TintBy* reverse() const override;
};

} // namespace engine
