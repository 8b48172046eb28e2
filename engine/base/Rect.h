/*
 * Stores a corner and a size and works out the other edges on demand. The tests and the union go
 * through those edge getters, so they share one idea of where the rectangle ends. Nothing
 * normalises the size: with a negative width getMaxX() lies left of getMinX(), and containsPoint()
 * finds no point inside.
 */
#pragma once
// An axis-aligned rectangle: origin is the bottom-left corner. Edges belong to
// the rectangle, so rectangles that only touch intersect and a point on an edge
// is contained.

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <algorithm>

namespace engine {

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    static const Rect ZERO;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width / 2.0f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height / 2.0f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        // Two rectangles are apart only if one ends strictly before the other starts on some axis;
        // the strict comparison makes touching edges count.
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& o) const {
        // An empty rectangle still counts with its origin: ZERO joined with (10, 10, 5, 5) gives
        // (0, 0, 15, 15).
        float minX = std::min(getMinX(), o.getMinX()), minY = std::min(getMinY(), o.getMinY());
        float maxX = std::max(getMaxX(), o.getMaxX()), maxY = std::max(getMaxY(), o.getMaxY());
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace engine
