/*
 * Converts numbers to narrower types by clamping to the target's limits before any cast, so the
 * cast itself is always in range. Integer sums and products use the compiler's overflow checks and
 * pick a limit by sign. The text parser gathers digits in a long long and leaves the clamping to
 * saturatingInt(). The file variants add a warning and then return the same result as the plain
 * ones.
 */
#include "engine/base/NumberCast.h"

#include "engine/base/Log.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

// The bounds are one beyond the limits and exclusive because the cast drops the fraction:
// 2147483647.5 still fits and reads as 2147483647.
bool fitsInt(double value) { return !std::isnan(value) && value > double(kMin) - 1.0 && value < double(kMax) + 1.0; }

} // namespace

int saturatingInt(double value) {
    // NaN fails every comparison, so without this test it would reach the cast.
    if (std::isnan(value)) return 0;
    if (value >= double(kMax)) return kMax;
    if (value <= double(kMin)) return kMin;
    return static_cast<int>(value);
}

int saturatingInt(long long value) {
    if (value > kMax) return kMax;
    if (value < kMin) return kMin;
    return static_cast<int>(value);
}

unsigned saturatingUnsigned(double value) {
    if (std::isnan(value) || value <= 0.0) return 0;
    constexpr unsigned kTop = std::numeric_limits<unsigned>::max();
    if (value >= double(kTop)) return kTop;
    return static_cast<unsigned>(value);
}

float saturatingFloat(double value) {
    constexpr double kTop = std::numeric_limits<float>::max();
    // NaN fails both tests and passes through the cast as NaN.
    if (value > kTop) return std::numeric_limits<float>::max();
    if (value < -kTop) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

uint8_t saturatingByte(double value) {
    if (std::isnan(value) || value <= 0.0) return 0;
    if (value >= 255.0) return 255;
    return static_cast<uint8_t>(value);
}

int saturatingAdd(int a, int b) {
    int sum = 0;
    // A sum overflows only when both operands have the same sign, so the sign of b alone picks the
    // limit.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMax : kMin;
    return sum;
}

int saturatingMul(int a, int b) {
    int product = 0;
    // A product with zero cannot overflow, so comparing the signs is enough: equal signs overflow
    // upward, different ones downward.
    if (__builtin_mul_overflow(a, b, &product)) return (a < 0) == (b < 0) ? kMax : kMin;
    return product;
}

int parseIntSaturating(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // Takes one sign at most; in "+-5" the minus then ends the number and the result is 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Beyond the int range the value only needs to stay beyond it.
        if (value <= kMax) value = value * 10 + (text[i] - '0');
    }
    // The loop stops growing the value once it passes kMax, at 21474836479 at most, so negating it
    // cannot overflow.
    return saturatingInt(negative ? -value : value);
}

int saturatingIntFromFile(double value, std::string_view what) {
    if (!fitsInt(value)) {
        logWarning("\"%.*s\": %g is outside the integer range; read as %d", int(what.size()), what.data(), value,
                   saturatingInt(value));
    }
    return saturatingInt(value);
}

uint8_t saturatingByteFromFile(double value, std::string_view what) {
    // The upper bound is 256 because fractions are dropped: 255.5 reads as 255 without a warning.
    if (std::isnan(value) || value < 0.0 || value >= 256.0) {
        logWarning("\"%.*s\": %g is outside 0 to 255; read as %d", int(what.size()), what.data(), value,
                   int(saturatingByte(value)));
    }
    return saturatingByte(value);
}

} // namespace engine
