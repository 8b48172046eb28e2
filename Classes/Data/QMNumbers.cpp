#include "Classes/Data/QMNumbers.h"

#include "engine/base/NumberCast.h"

#include <cmath>
#include <limits>

int QMNumbers::digitCount(int value) {
    // Negating in an unsigned type gives -2147483648 a magnitude, which an int could not hold.
    unsigned long long magnitude = value < 0 ? 0ULL - (unsigned long long)(long long)value : (unsigned long long)value;
    int length = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++length;
    }
    return length;
}

int QMNumbers::roundInt(int value, int digits) {
    const int length = digitCount(value);
    if (length <= digits) return value;
    // For 12350 with 3 digits, length is 5 and p is 100: 123.5 rounds to 124, giving 12400.
    const float p = std::pow(10.0f, float(length - digits));
    const float rounded = std::round(float(value) / p) * p;
    // Rounding up near the int limits leaves the int range.
    if (rounded >= 2147483647.0f) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int literal.
    if (rounded <= -2147483648.0f) return -2147483647 - 1;
    return int(rounded);
}

int QMNumbers::truncateToInt(double value) { return engine::saturatingInt(value); }
