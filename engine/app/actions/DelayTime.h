#pragma once
// Waits a duration (seconds) and changes nothing; a pause inside a Sequence.

#include "engine/app/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }
};

} // namespace engine
