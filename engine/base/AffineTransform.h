#pragma once
// A 2D affine transform: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).

#include "engine/base/Rect.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static const AffineTransform IDENTITY;

    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise rotation by `degrees`, as nodes rotate.
    static AffineTransform rotationClockwise(float degrees);

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Size applyToSize(const Size& s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // The axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const;

    // `this` first, then `then`. Inline: every node's walk does one per frame.
    AffineTransform concat(const AffineTransform& then) const {
        return {a * then.a + b * then.c,
                a * then.b + b * then.d,
                c * then.a + d * then.c,
                c * then.b + d * then.d,
                tx * then.a + ty * then.c + then.tx,
                tx * then.b + ty * then.d + then.ty};
    }
    // The inverse; a transform that cannot be inverted (a zero scale) gives the
    // identity's translation-free collapse: every point maps to the origin.
    AffineTransform inverted() const;

    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

inline constexpr AffineTransform AffineTransform::IDENTITY{1, 0, 0, 1, 0, 0};

} // namespace engine
