/*
 * Builds clockwise rotations, maps rectangles and inverts transforms, using the column layout
 * given in the header.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// The minus sits in b, so with y upward 90 degrees takes (1, 0) to (0, -1).
AffineTransform AffineTransform::rotationClockwise(float degrees) {
    double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    float cs = static_cast<float>(std::cos(r));
    float sn = static_cast<float>(std::sin(r));
    return {cs, -sn, sn, cs, 0, 0};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // Rotation or a negative scale can make any corner the extreme one, so all four are mapped.
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // Catches only an exact zero, before the division below.
    if (det == 0.0f) return {0, 0, 0, 0, 0, 0};
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace engine
