/*
 * Turns float colours into bytes by clamping, scaling and rounding: 0.5 becomes 127.5, stored as
 * 128.
 */
#include "engine/base/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

} // namespace engine
