/*
 * Blurs a four-byte-per-pixel image in place, first along each row and then along each column of
 * that result. Each output is a weighted average whose weights rise to the middle pixel and fall
 * again, for radius 2 as 1 2 3 2 1. Running sums update that average at a cost per pixel that
 * doesn't depend on the radius. Division by the total weight is replaced by a multiplication and a
 * shift.
 */
#include "Classes/Foundation/Tools/QMStackBlur.h"

#include <algorithm>
#include <vector>

uint32_t QMStackBlur::shift(int radius) {
    const uint64_t area = uint64_t(radius + 1) * uint64_t(radius + 1);
    uint32_t s = 0;
    while ((uint64_t(1) << s) <= 256 * area) ++s;
    return s;
}

uint32_t QMStackBlur::multiplier(int radius) {
    const uint64_t area = uint64_t(radius + 1) * uint64_t(radius + 1);
    // Rounded up so that a flat colour keeps its value. For radius 1 the total weight is 4, the
    // shift 11 and the multiplier 512: four times 255 is 1020, and 1020*512 >> 11 is 255 again.
    return uint32_t(((uint64_t(1) << shift(radius)) + area - 1) / area);
}

namespace {

// Blurs `count` pixels spaced `step` bytes apart, starting at `line`.
void blurLine(uint8_t* line, int count, size_t step, int radius, uint64_t mul, uint32_t shr,
              std::vector<uint32_t>& stack) {
    const int div = 2 * radius + 1;
    const int last = count - 1;
    uint64_t sum[4] = {}, inSum[4] = {}, outSum[4] = {};
    auto px = [&](int i) { return line + size_t(i) * step; };

    // Pixels before the line's start count as copies of the first one. They fill the rising half
    // of the window, centre included, with weights 1 to radius + 1.
    for (int i = 0; i <= radius; ++i) {
        const uint8_t* p = px(0);
        for (int c = 0; c < 4; ++c) {
            stack[size_t(i) * 4 + size_t(c)] = p[c];
            sum[c] += uint64_t(p[c]) * uint64_t(i + 1);
            outSum[c] += p[c];
        }
    }
    for (int i = 1; i <= radius; ++i) {
        // A line shorter than the radius repeats its last pixel.
        const uint8_t* p = px(std::min(i, last));
        for (int c = 0; c < 4; ++c) {
            stack[size_t(i + radius) * 4 + size_t(c)] = p[c];
            sum[c] += uint64_t(p[c]) * uint64_t(radius + 1 - i);
            inSum[c] += p[c];
        }
    }

    int sp = radius;
    int xp = std::min(radius, last);
    for (int x = 0; x < count; ++x) {
        uint8_t* out = px(x);
        // Writing in place works because the ring still holds the original values, and unread
        // pixels lie ahead of x until the last one is written.
        for (int c = 0; c < 4; ++c) out[c] = uint8_t((sum[c] * mul) >> shr);

        // Finds the oldest entry of the ring: for radius 2 and sp 2, 2+5-2 = 5 wraps to slot 0.
        int start = sp + div - radius;
        if (start >= div) start -= div;
        if (xp < last) ++xp;
        const uint8_t* in = px(xp);
        for (int c = 0; c < 4; ++c) {
            // The order matters: the leaving half loses one weight each before its oldest entry is
            // dropped, and the new pixel joins inSum before that half gains one.
            sum[c] -= outSum[c];
            uint32_t& slot = stack[size_t(start) * 4 + size_t(c)];
            outSum[c] -= slot;
            slot = in[c];
            inSum[c] += in[c];
            sum[c] += inSum[c];
        }
        if (++sp >= div) sp = 0;
        for (int c = 0; c < 4; ++c) {
            // The new centre moves from the rising half to the falling one.
            uint32_t v = stack[size_t(sp) * 4 + size_t(c)];
            outSum[c] += v;
            inSum[c] -= v;
        }
    }
}

} // namespace

void QMStackBlur::blur(uint8_t* pixels, int width, int height, int radius) {
    if (!pixels || width <= 0 || height <= 0 || radius < kMinRadius || radius > kMaxRadius) return;
    const uint64_t mul = multiplier(radius);
    const uint32_t shr = shift(radius);
    // One ring serves every line, because blurLine() refills all its slots before reading them.
    std::vector<uint32_t> stack(size_t(2 * radius + 1) * 4);
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y) blurLine(pixels + size_t(y) * rowBytes, width, 4, radius, mul, shr, stack);
    for (int x = 0; x < width; ++x) blurLine(pixels + size_t(x) * 4, height, rowBytes, radius, mul, shr, stack);
}
