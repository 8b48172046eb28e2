/*
 * Computes MD5 digests, either in one call through Md5Encrypt or piece by piece through a context.
 * MD5Update gathers input in a 64-byte buffer and hands each full block to transform, which mixes
 * it into the four state words. MD5Final appends the padding and the message length through the
 * same MD5Update, writes out the state and resets the context. The bit count serves two purposes:
 * it is the length that gets appended, and it tells how full the buffer is.
 */
#include "Classes/Foundation/Codec/MD5.h"

#include <cstring>

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321.
constexpr uint32_t kShift[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                                 14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                                 4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must lie between 1 and 31, since a shift by 32 is undefined; the table's values run from 4 to
// 23.
constexpr uint32_t rotl(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

// Assembles the word byte by byte, so the result does not depend on the host's byte order or on
// alignment: 01 02 03 04 gives 0x04030201.
uint32_t loadLittle(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void storeLittle(uint32_t v, unsigned char* p) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

} // namespace

void MD5::MD5Init() {
    bitCount_ = 0;
    state_[0] = 0x67452301;
    state_[1] = 0xefcdab89;
    state_[2] = 0x98badcfe;
    state_[3] = 0x10325476;
}

void MD5::transform(const unsigned char block[64]) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        m[i] = loadLittle(block + 4 * i);
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // Each quarter of the 64 steps has its own mixing function and its own order of reading the
    // block. g selects the word: step 16 reads word 1, step 32 word 5 and step 48 word 0.
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t next = b + rotl(a + f + kSine[i] + m[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The block's result is added to the earlier state, not stored over it, which chains each
    // block to all those before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void MD5::MD5Update(const unsigned char* input, size_t length) {
    // Bytes already waiting in the buffer, read from the count before this call's length is added.
    size_t used = static_cast<size_t>((bitCount_ >> 3) & 63);
    bitCount_ += uint64_t{length} << 3;
    size_t i = 0;
    if (used != 0) {
        // Tops up a partly filled block first. With 60 bytes waiting and 10 arriving, 4 complete
        // the block and the other 6 go to the start of the buffer below.
        const size_t take = length < 64 - used ? length : 64 - used;
        std::memcpy(buffer_ + used, input, take);
        used += take;
        i = take;
        if (used < 64) {
            return;
        }
        transform(buffer_);
    }
    // Whole blocks are read straight from the input without passing through the buffer.
    for (; i + 64 <= length; i += 64) {
        transform(input + i);
    }
    if (i < length) {
        std::memcpy(buffer_, input + i, length - i);
    }
}

void MD5::MD5Final(unsigned char digest[16]) {
    unsigned char lengthBytes[8];
    // The length must be saved before padding, because MD5Update counts the padding bytes too.
    for (int i = 0; i < 8; ++i) {
        lengthBytes[i] = static_cast<unsigned char>(bitCount_ >> (8 * i));
    }
    const size_t used = static_cast<size_t>((bitCount_ >> 3) & 63);
    static const unsigned char kPadding[64] = {0x80};
    // Pads until 56 bytes of a block are used, leaving room for the 8 length bytes, and always
    // adds at least one byte. With 55 used it adds 1; with 56 it adds 64, the whole array, and
    // runs into another block.
    MD5Update(kPadding, used < 56 ? 56 - used : 120 - used);
    MD5Update(lengthBytes, 8);
    for (int i = 0; i < 4; ++i) {
        storeLittle(state_[i], digest + 4 * i);
    }
    MD5Init();
}

std::string MD5::Md5Encrypt(std::string_view text, int form) {
    if (form != 1 && form != 2) {
        return {};
    }
    MD5 context;
    context.MD5Update(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    unsigned char digest[16];
    context.MD5Final(digest);

    static const char kDigits[] = "0123456789abcdef";
    // Form 1 takes digest bytes 4 to 11, which makes 16 digits.
    const int first = form == 2 ? 0 : 4;
    const int last = form == 2 ? 16 : 12;
    std::string hex;
    hex.reserve(32);
    for (int i = first; i < last; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 15];
    }
    return hex;
}

std::string MD5::Md5Encrypt(std::string_view text) { return Md5Encrypt(text, 1); }
