/*
 * A plain pair of floats with componentwise arithmetic; nothing is clamped, so a subtraction can
 * give negative sizes.
 */
#pragma once
// A width and height in design units.

#include "engine/base/Vec2.h"

namespace engine {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Conversions to and from Vec2 are explicit, so a position cannot slip in as a size unnoticed.
    constexpr explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    static const Size ZERO;

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr explicit operator Vec2() const { return {width, height}; }
};

// Defined after the struct because a constexpr member of its own type needs the type complete.
inline constexpr Size Size::ZERO{0.0f, 0.0f};

} // namespace engine
