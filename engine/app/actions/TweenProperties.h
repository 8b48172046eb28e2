#pragma once
// The node properties the tween actions change, each read and written through
// the node's public virtual setters. A property's `byEnd` is where a "By"
// action lands from a start value, and `toDelta` is the way a "To" action
// travels to its end value.
//
// Opacity and colour are tweened as floats and rounded when written, so a
// slow fade still moves through every step in between.

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::tween {

template <class V>
struct Additive {
    using Value = V;
    static Value byEnd(const Value& start, const Value& amount) { return start + amount; }
    static Value toDelta(const Value& start, const Value& end) { return end - start; }
};

inline uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

struct Position : Additive<Vec2> {
    static Value read(const Node& node) { return node.getPosition(); }
    static void write(Node& node, const Value& v) { node.setPosition(v); }
};

// Scale x and y; a "By" multiplies.
struct Scale : Additive<Vec2> {
    static Value read(const Node& node) { return {node.getScaleX(), node.getScaleY()}; }
    static void write(Node& node, const Value& v) {
        if (v.x == v.y) {
            node.setScale(v.x);
            return;
        }
        node.setScaleX(v.x);
        node.setScaleY(v.y);
    }
    static Value byEnd(const Value& start, const Value& factor) { return {start.x * factor.x, start.y * factor.y}; }
};

// Clockwise degrees. A "To" turns the short way round (at most 180 degrees)
// and lands on the angle asked for, not on an equivalent one.
struct Rotation : Additive<float> {
    static Value read(const Node& node) { return node.getRotation(); }
    static void write(Node& node, const Value& v) { node.setRotation(v); }
    static Value toDelta(const Value& start, const Value& end) {
        float d = std::fmod(end - start, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        return d;
    }
};

struct Opacity : Additive<float> {
    static Value read(const Node& node) { return node.getOpacity(); }
    static void write(Node& node, const Value& v) { node.setOpacity(toByte(v)); }
};

// A colour as three floats, so deltas may be negative.
struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(const Rgb& o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
    Rgb operator-() const { return {-r, -g, -b}; }
    bool operator==(const Rgb&) const = default;
};

struct Colour : Additive<Rgb> {
    static Value read(const Node& node) {
        const Color3B& c = node.getColor();
        return {float(c.r), float(c.g), float(c.b)};
    }
    static void write(Node& node, const Value& v) { node.setColor(Color3B(toByte(v.r), toByte(v.g), toByte(v.b))); }
    // A tint by a delta stops at the ends of the byte range.
    static Value byEnd(const Value& start, const Value& delta) {
        auto clampByte = [](float v) { return std::clamp(v, 0.0f, 255.0f); };
        return {clampByte(start.r + delta.r), clampByte(start.g + delta.g), clampByte(start.b + delta.b)};
    }
};

} // namespace engine::tween
