#include "engine/app/actions/EaseSineOut.h"

#include "engine/app/actions/EaseSineIn.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <numbers>

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return makeAutoreleased<EaseSineOut>(&EaseSineOut::initWithAction, action);
}

float EaseSineOut::ease(float t) const {
    return static_cast<float>(std::sin(t * std::numbers::pi / 2.0));
}

EaseSineOut* EaseSineOut::clone() const { return create(inner_->clone()); }

ActionInterval* EaseSineOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineIn::create(r) : nullptr;
}

} // namespace engine
