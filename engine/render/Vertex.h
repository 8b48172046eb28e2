#pragma once
// One corner of what a node draws: a world position in design units, a
// texture coordinate (u to the right, v down from the picture's top row, both
// 0..1) and a colour, premultiplied by its alpha when the texture is.

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

#include <cstdint>

namespace engine {

struct Vertex {
    Vec2 position;
    float u = 0.0f;
    float v = 0.0f;
    Color4B color;
};

// The two triangles of a quad whose corners are bottom-left, bottom-right,
// top-right, top-left.
inline constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

// A colour as vertices carry it: premultiplied by the opacity when the
// picture's alpha is premultiplied.
inline Color4B vertexColor(const Color3B& c, uint8_t opacity, bool premultiplied) {
    if (!premultiplied) return Color4B(c.r, c.g, c.b, opacity);
    auto mul = [opacity](uint8_t v) { return static_cast<uint8_t>(static_cast<unsigned>(v) * opacity / 255u); };
    return Color4B(mul(c.r), mul(c.g), mul(c.b), opacity);
}

} // namespace engine
