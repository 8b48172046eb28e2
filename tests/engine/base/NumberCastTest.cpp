/*
 * Checks conversions that clamp to the target type's limits where a plain cast or sum would be
 * undefined or wrap. Tables cover values just inside, at and beyond the limits, for numbers as
 * well as text. The forms for file data convert the same way and also log the name of a value that
 * did not fit.
 */
#include "engine/base/Log.h"
#include "engine/base/NumberCast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(NumberCast, DoublesTruncateLikeACastAndSaturateOutsideTheRange) {
    struct Case {
        double in;
        int out;
    };
    // 2147483646.9 still truncates to a value one below the limit, while 2147483647.5 ends at the
    // limit itself. NaN has no nearest integer and becomes 0.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {2147483646.9, 2147483646},
        {2147483647.5, kMax},
        {1e300, kMax},
        {kInf, kMax},
        {-2147483648.5, kMin},
        {-1e300, kMin},
        {-kInf, kMin},
        {kNaN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::saturatingInt(c.in), c.out) << c.in;
    EXPECT_EQ(engine::saturatingInt(4000000000LL), kMax);
    EXPECT_EQ(engine::saturatingInt(-4000000000LL), kMin);
    EXPECT_EQ(engine::saturatingUnsigned(-1.0), 0u);
    EXPECT_EQ(engine::saturatingUnsigned(1e12), std::numeric_limits<unsigned>::max());
    // Finite doubles too large for a float stop at the largest finite float instead of turning
    // into infinity, but NaN passes through unchanged.
    EXPECT_EQ(engine::saturatingFloat(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(engine::saturatingFloat(-1e300), -std::numeric_limits<float>::max());
    EXPECT_TRUE(std::isnan(engine::saturatingFloat(kNaN)));
}

TEST(NumberCast, BytesClampToZeroAnd255) {
    EXPECT_EQ(engine::saturatingByte(128.7), 128);
    EXPECT_EQ(engine::saturatingByte(300.0), 255);
    EXPECT_EQ(engine::saturatingByte(-4.0), 0);
    EXPECT_EQ(engine::saturatingByte(kNaN), 0);
}

TEST(NumberCast, SumsAndProductsSaturateInsteadOfWrapping) {
    EXPECT_EQ(engine::saturatingAdd(kMax - 1, 1), kMax);
    EXPECT_EQ(engine::saturatingAdd(kMax, 5), kMax);
    EXPECT_EQ(engine::saturatingAdd(kMin, -5), kMin);
    EXPECT_EQ(engine::saturatingAdd(kMax, -5), kMax - 5);
    // 70000 * 70000 is 4900000000, more than twice the int maximum. The sign of the true product
    // picks the limit, so two negative factors saturate upwards.
    EXPECT_EQ(engine::saturatingMul(70000, 70000), kMax);
    EXPECT_EQ(engine::saturatingMul(-70000, 70000), kMin);
    EXPECT_EQ(engine::saturatingMul(-70000, -70000), kMax);
    EXPECT_EQ(engine::saturatingMul(-3, 4), -12);
}

TEST(NumberCast, TextReadsLikeStrtolAndSaturates) {
    struct Case {
        const char* in;
        int out;
    };
    // Leading spaces and a sign are accepted, and reading stops at the first other character, so "
    // -17x" gives -17. Text without digits gives 0, which a caller cannot tell from a real "0".
    const Case cases[] = {
        {"42", 42},
        {"  -17x", -17},
        {"+8", 8},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"2147483647", kMax},
        {"2147483648", kMax},
        {"99999999999999999999999", kMax},
        {"-2147483648", kMin},
        {"-99999999999999999999999", kMin},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::parseIntSaturating(c.in), c.out) << c.in;
}

TEST(NumberCast, FileFormsLogOnlyWhatDidNotFit) {
    engine::LogCapture log;
    EXPECT_EQ(engine::saturatingIntFromFile(12.0, "count"), 12);
    EXPECT_EQ(engine::saturatingByteFromFile(255.0, "alpha"), 255);
    // Has to come before the oversized values below, as the capture keeps everything logged since
    // it was created.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(engine::saturatingIntFromFile(1e12, "count"), kMax);
    EXPECT_EQ(engine::saturatingByteFromFile(1e6, "alpha"), 255);
    EXPECT_TRUE(log.contains("\"count\""));
    EXPECT_TRUE(log.contains("\"alpha\""));
}

} // namespace
