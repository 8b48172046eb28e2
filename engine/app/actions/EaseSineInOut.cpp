#include "engine/app/actions/EaseSineInOut.h"

#include "engine/scene/Node.h"

#include <cmath>
#include <numbers>

namespace engine {

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseSineInOut>(&EaseSineInOut::initWithAction, action);
}

float EaseSineInOut::ease(float t) const {
    return static_cast<float>((1.0 - std::cos(t * std::numbers::pi)) / 2.0);
}

EaseSineInOut* EaseSineInOut::clone() const { return create(inner_->clone()); }

ActionInterval* EaseSineInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineInOut::create(r) : nullptr;
}

} // namespace engine
