/*
 * Holds a colour in three plain value types that convert into one another through constructors. A
 * default-constructed colour is white, and opaque where it has an alpha. Conversions that drop
 * alpha or change between bytes and floats are explicit, so none happens unnoticed in a call.
 */
#pragma once
// Colours: bytes (0..255) with or without alpha, and floats (0..1).

#include <cstdint>

namespace engine {

// Declared early because Color3B and Color4B name later types in their constructors; a reference
// parameter needs no complete type.
struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr explicit Color3B(const Color4B& c);

    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;

    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    explicit Color4B(const Color4F& c);

    static const Color4B WHITE, BLACK;

    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // The float divisor avoids integer division: 51 becomes 0.2, and 255 exactly 1.
    constexpr explicit Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr explicit Color4F(const Color3B& c, float a_ = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(a_) {}

    static const Color4F WHITE, BLACK;

    // Compares exactly, without tolerance, so computed channels that differ only by rounding are
    // unequal.
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }
};

// Defined only here because reading c's members needs the complete Color4B. Alpha is dropped, not
// multiplied in: (200, 100, 50, 0) gives (200, 100, 50).
constexpr Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}

// A class is incomplete inside its own body, so constants of its own type are defined after it;
// inline lets many source files include them.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4F Color4F::WHITE{1, 1, 1, 1};
inline constexpr Color4F Color4F::BLACK{0, 0, 0, 1};

} // namespace engine
