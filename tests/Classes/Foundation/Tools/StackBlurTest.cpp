// Stack blur against a direct triangle-kernel blur of the same buffer.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Foundation/Tools/QMStackBlur.h"
#include "Classes/Foundation/Tools/VornTools.h"

namespace {

// Weights radius + 1 - |i|, edge pixels repeated; rows first, then columns,
// each pass truncating to bytes as the running sums do.
std::vector<uint8_t> referenceBlur(std::vector<uint8_t> px, int w, int h, int r) {
    // Blurs along one axis. index turns a line and a position on it into the byte offset of a
    // pixel, so the same code serves rows and columns. Results go to a separate buffer, because
    // later pixels still need the unblurred neighbours.
    auto pass = [&](int count, int lines, auto index) {
        std::vector<uint8_t> out(px.size());
        // The weights add up to (r + 1)^2: for r = 2 they are 1 + 2 + 3 + 2 + 1 = 9.
        const double norm = double(r + 1) * double(r + 1);
        for (int line = 0; line < lines; ++line) {
            for (int x = 0; x < count; ++x) {
                for (int c = 0; c < 4; ++c) {
                    double sum = 0;
                    for (int i = -r; i <= r; ++i) {
                        int xi = std::clamp(x + i, 0, count - 1);
                        sum += double(px[index(line, xi) + size_t(c)]) * double(r + 1 - std::abs(i));
                    }
                    out[index(line, x) + size_t(c)] = uint8_t(sum / norm);
                }
            }
        }
        // The second pass must start from the output of the first.
        px = out;
    };
    pass(w, h, [w](int y, int x) { return (size_t(y) * size_t(w) + size_t(x)) * 4; });
    // Here a line is a column, so the lambda takes x first and the position along the line is y.
    pass(h, w, [w](int x, int y) { return (size_t(y) * size_t(w) + size_t(x)) * 4; });
    return px;
}

std::vector<uint8_t> pattern(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    // The i / 7 term shifts the sequence every seven bytes, so neighbouring pixels and channels
    // differ and a mix-up between them would show.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t((i * 37 + (i / 7) * 11) % 256);
    return px;
}

TEST(StackBlur, MatchesTheTriangleKernel) {
    struct Case {
        int w, h, r;
    };
    // 1x1 with radius 2 and 3x2 with radius 10 reach past the image on both sides, so repeated
    // edge pixels carry much of the weight.
    const Case cases[] = {{8, 6, 2}, {5, 9, 3}, {1, 1, 2}, {3, 2, 10}, {16, 4, 7}};
    for (const auto& c : cases) {
        auto px = pattern(c.w, c.h);
        // stackblur works in place, so the reference has to be computed first.
        auto expected = referenceBlur(px, c.w, c.h, c.r);
        VornTools::stackblur(px.data(), c.w, c.h, c.r);
        for (size_t i = 0; i < px.size(); ++i) {
            // The multiply-and-shift divisor rounds up where the reference truncates:
            // one step apart per pass at most.
            ASSERT_LE(std::abs(int(px[i]) - int(expected[i])), 2) << c.w << "x" << c.h << " r" << c.r << " at " << i;
        }
    }
}

TEST(StackBlur, FlatAreasKeepTheirValue) {
    // The divisor is slightly too large, by less than 1/256. For 200 that adds less than 0.79,
    // which truncation removes, so both passes give exactly 200.
    std::vector<uint8_t> px(size_t(10 * 10 * 4), 200);
    VornTools::stackblur(px.data(), 10, 10, 5);
    for (uint8_t v : px) ASSERT_EQ(v, 200);
}

TEST(StackBlur, RadiiOutsideTheRangeChangeNothing) {
    // The smallest radius that blurs is 2; 1 is refused just like zero and negative values.
    for (int r : {-1, 0, 1, 255, 1000}) {
        auto px = pattern(6, 6);
        auto before = px;
        VornTools::stackblur(px.data(), 6, 6, r);
        EXPECT_EQ(px, before) << r;
    }
    // A null buffer or a zero width must return before any pixel is read or written.
    VornTools::stackblur(nullptr, 4, 4, 2);
    std::vector<uint8_t> one(4, 9);
    VornTools::stackblur(one.data(), 0, 1, 2);
    EXPECT_EQ(one[0], 9);
}

TEST(StackBlur, DivisorTable) {
    // mul / 2^shr approximates 1 / (r + 1)^2 from above by less than 1/256 of it.
    for (int r = QMStackBlur::kMinRadius; r <= QMStackBlur::kMaxRadius; ++r) {
        const double exact = 1.0 / (double(r + 1) * double(r + 1));
        const double table = double(QMStackBlur::multiplier(r)) / std::ldexp(1.0, int(QMStackBlur::shift(r)));
        EXPECT_GE(table, exact) << r;
        EXPECT_LT(table, exact * (1.0 + 1.0 / 256.0)) << r;
    }
    // 456 / 2^12 is about 0.11133 against 1/9 = 0.11111, too large by a factor of 1.00195 and so
    // within the 1/256 bound of 1.0039.
    EXPECT_EQ(QMStackBlur::multiplier(2), 456u);
    EXPECT_EQ(QMStackBlur::shift(2), 12u);
}

} // namespace
