/*
 * Builds tints to a fixed colour; a clone rounds the stored float channels back to bytes through
 * toByte.
 */
#include "engine/app/actions/TintTo.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    return makeAutoreleased<TintTo>(&TintTo::initWithColor, duration, color);
}

TintTo* TintTo::clone() const {
    return create(duration_, Color3B(tween::toByte(amount_.r), tween::toByte(amount_.g), tween::toByte(amount_.b)));
}

} // namespace engine
