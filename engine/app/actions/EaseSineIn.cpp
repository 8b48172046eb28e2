#include "engine/app/actions/EaseSineIn.h"

#include "engine/app/actions/EaseSineOut.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <numbers>

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return makeAutoreleased<EaseSineIn>(&EaseSineIn::initWithAction, action);
}

float EaseSineIn::ease(float t) const {
    return 1.0f - static_cast<float>(std::cos(t * std::numbers::pi / 2.0));
}

EaseSineIn* EaseSineIn::clone() const { return create(inner_->clone()); }

ActionInterval* EaseSineIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseSineOut::create(r) : nullptr;
}

} // namespace engine
