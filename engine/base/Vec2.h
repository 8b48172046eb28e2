/*
 * Plain two-component float arithmetic for positions and directions, passed by value and free of
 * shared state. Most operations are constexpr; those that need a square root or trigonometry are
 * ordinary inline functions. Lengths and distances are built from the squared forms, which are
 * cheaper when only a comparison is needed.
 */
#pragma once
// A point or direction in design units; y grows upwards.

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    // Only declared here because Vec2 is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; use fuzzyEquals for computed values, where rounding can differ.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector: (1,0) cross (0,1) is 1, and the
    // reverse order gives -1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSquared()); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    // The unit vector in this direction; the zero vector stays zero.
    Vec2 getNormalized() const;
    // Angle from the x axis in radians, counter-clockwise, in (-pi, pi].
    float getAngle() const { return std::atan2(y, x); }
    // Rotated counter-clockwise by `radians` around `pivot`.
    Vec2 rotateByAngle(const Vec2& pivot, float radians) const;
    // t is not clamped, so values outside 0 to 1 extrapolate along the line.
    constexpr Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    // Tests each axis separately, so the accepted area is a square around o, edges included, not a
    // circle.
    bool fuzzyEquals(const Vec2& o, float tolerance) const {
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }
    constexpr bool isZero() const { return x == 0.0f && y == 0.0f; }
};

constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ONE{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};

// (3,4) has length 5 and gives (0.6,0.8). The test on len prevents a division by zero.
inline Vec2 Vec2::getNormalized() const {
    float len = length();
    return len > 0.0f ? Vec2(x / len, y / len) : Vec2();
}

// Rotates the offset from the pivot, then adds the pivot back: (2,1) around (1,1) by a quarter
// turn has offset (1,0), which becomes (0,1), giving (1,2) up to rounding.
inline Vec2 Vec2::rotateByAngle(const Vec2& pivot, float radians) const {
    float c = std::cos(radians), s = std::sin(radians);
    Vec2 d = *this - pivot;
    return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

} // namespace engine
