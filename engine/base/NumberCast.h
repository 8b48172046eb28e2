#pragma once
// The one way a number read from a file (or computed from such numbers)
// becomes an integer. A plain cast of a double outside the target's range is
// undefined, and a data file or a download can hold any number; these
// conversions go toward zero like a cast, give 0 for NaN, and saturate at the
// limits instead.
//
//   int count = engine::saturatingInt(json.GetDouble());
//   int total = engine::saturatingAdd(total, row.weight);
//
// The ...FromFile forms also log a warning naming the value when it did not
// fit, so a bad table is found from the log.

#include <cstdint>
#include <string_view>

namespace engine {

int saturatingInt(double value);
int saturatingInt(long long value);
unsigned saturatingUnsigned(double value);
// Beyond the float range, the largest float of the same sign (NaN stays NaN).
float saturatingFloat(double value);
// 0 to 255 (alpha, opacity, colour components).
uint8_t saturatingByte(double value);

int saturatingAdd(int a, int b);
int saturatingMul(int a, int b);

// Decimal text with optional leading spaces and sign, read up to the first
// character that is not a digit (like strtol); out of range saturates. Text
// without digits reads as 0.
int parseIntSaturating(std::string_view text);

// As saturatingInt, with a logged warning naming `what` (a key or property
// name) when the value was out of range.
int saturatingIntFromFile(double value, std::string_view what);
uint8_t saturatingByteFromFile(double value, std::string_view what);

} // namespace engine
