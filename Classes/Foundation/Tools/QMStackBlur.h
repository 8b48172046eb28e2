#pragma once
// Stack Blur over RGBA8 pixels: a triangle-weighted running sum along rows,
// then along columns, with edge pixels repeated. The per-radius divisor is a
// multiply and shift: mul / 2^shr approximates 1 / (radius + 1)^2 from above,
// so a flat area keeps its value exactly.

#include <cstdint>

class QMStackBlur {
public:
    static constexpr int kMinRadius = 2;
    static constexpr int kMaxRadius = 254;

    // Radii outside kMinRadius..kMaxRadius and empty images leave the pixels
    // as they are.
    static void blur(uint8_t* pixels, int width, int height, int radius);

    static uint32_t multiplier(int radius);
    static uint32_t shift(int radius);
};
