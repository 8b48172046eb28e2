/*
 * Enciphers and deciphers byte strings with triple DES and carries the cipher bytes as Base64
 * text. The constructor turns the hex key text into two sets of three key schedules, one set per
 * direction, and the const methods only read them. Text goes through padding, encryptBlocks and
 * Base64 on the way out, and back through the reverse steps in tryDecrypt, which desDecrypt wraps.
 * The block methods and the single-block des all end in rounds, which works on two 32-bit halves
 * and looks its S-boxes up in tables built on first use.
 */
#include "Classes/Net/Cipher/Des.h"

#include "Classes/Foundation/Codec/Base64.h"
#include "Classes/Foundation/Codec/UrlCodec.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <utility>

// The tables of FIPS 46-3. Bits are numbered from 1, the most significant bit
// of the first byte.
namespace {

constexpr uint8_t kInitialPermutation[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr uint8_t kPermutationP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                       2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// No entry is a multiple of 8, so the last bit of each key byte has no effect: two keys that
// differ only in those bits give the same schedule.
constexpr uint8_t kPermutedChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                                          35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                                          46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr uint8_t kPermutedChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                          26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                          51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The counts add up to 28, the width of a key half, so both halves are back at their starting
// position after the sixteenth round.
constexpr uint8_t kRotations[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Each box is four rows of 16 flattened into one array, so an entry is found at row * 16 + column.
constexpr uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8, 14, 6,  11, 3,  4, 9, 7, 2,  13, 12, 0, 5, 10, 3,  13, 4,  7, 15, 2,  8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0,  14, 7, 11, 10, 4,  13, 1, 5, 8, 12, 6,  9,  3, 2, 15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0, 8, 13, 3,  12, 9, 7, 5, 10, 6, 1, 13, 0,  11, 7, 4, 9, 1,  10, 14, 3, 5, 12, 2,  15, 8, 6,
     1, 4,  11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5,  9, 2, 6,  11, 13, 8, 1, 4, 10, 7,  9,  5, 0, 15, 14, 2,  3, 12},
    {13, 2, 8, 4, 6,  15, 11, 1, 10, 9,  3,  14, 5, 0, 12, 7, 1, 15, 13, 8, 10, 3, 7,  4,  12, 5, 6, 11, 0, 14, 9, 2, 7,
     11, 4, 1, 9, 12, 14, 2,  0, 6,  10, 13, 15, 3, 5, 8,  2, 1, 14, 7,  4, 10, 8, 13, 15, 12, 9, 0, 3,  5, 6,  11}};

// Bit `bit` (1 = most significant) of a value `width` bits wide.
constexpr uint64_t bitOf(uint64_t value, int bit, int width) { return (value >> (width - bit)) & 1; }

// Moves the bits of an input `inWidth` wide to where a FIPS table puts them.
template <size_t N>
constexpr uint64_t permute(uint64_t in, const uint8_t (&table)[N], int inWidth) {
    uint64_t out = 0;
    for (size_t i = 0; i < N; ++i) {
        // Earlier bits move up as later ones arrive, so table[0] decides the most significant of
        // the N result bits. With kPermutationP, which starts with 16, the top bit of the result
        // is bit 16 of the input.
        out = (out << 1) | bitOf(in, table[i], inWidth);
    }
    return out;
}

// Exchanges the bits of a selected by mask, shifted by n, with those of b.
inline void swapBits(uint32_t& a, uint32_t& b, int n, uint32_t mask) {
    // t marks the positions where the two groups differ, and flipping those in both words
    // exchanges them without a temporary copy. With n = 4, mask 0x0f0f0f0f, a = 0xA0 and b = 0x05,
    // t is 0x0F, b becomes 0x0A and a becomes 0x50.
    const uint32_t t = ((a >> n) ^ b) & mask;
    b ^= t;
    a ^= t << n;
}

// The initial permutation as five exchanges of bit groups between the halves;
// the final permutation is the same exchanges in reverse order.
inline void initialPermutation(uint32_t& left, uint32_t& right) {
    swapBits(left, right, 4, 0x0f0f0f0f);
    swapBits(left, right, 16, 0x0000ffff);
    swapBits(right, left, 2, 0x33333333);
    swapBits(right, left, 8, 0x00ff00ff);
    swapBits(left, right, 1, 0x55555555);
}

// Each exchange is its own inverse, so running the five backwards with the same arguments restores
// what initialPermutation was given. A change to one of the two functions needs the mirrored
// change in the other.
inline void finalPermutation(uint32_t& left, uint32_t& right) {
    swapBits(left, right, 1, 0x55555555);
    swapBits(right, left, 8, 0x00ff00ff);
    swapBits(right, left, 2, 0x33333333);
    swapBits(left, right, 16, 0x0000ffff);
    swapBits(left, right, 4, 0x0f0f0f0f);
}

// n must lie between 1 and 31 here and in rotl: with 0 the second shift would be by 32, which is
// undefined for a 32-bit value.
constexpr uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
constexpr uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The halves travel through the rounds rotated right by one bit. In that form
// the expansion E is free: S-box 0, 2, 4 and 6 read their six bits at shifts
// 26, 18, 10 and 2 of the half, and S-box 1, 3, 5 and 7 at the same shifts of
// the half rotated left by four. Each table below is S-box i followed by P,
// its result rotated the same way.
struct Tables {
    uint32_t sp[8][64];

    Tables() {
        for (int box = 0; box < 8; ++box) {
            for (int six = 0; six < 64; ++six) {
                // The outer two of the six bits choose the row, the middle four the column. For
                // six = 44 (101100) the row is 2 and the column 6, so box 0 reads entry 38, which
                // is 2.
                const int row = ((six >> 4) & 2) | (six & 1);
                const int column = (six >> 1) & 15;
                // Box 0 fills the top four bits of the 32-bit word and box 7 the lowest four, the
                // places where P expects them.
                const uint64_t nibble = uint64_t{kSBoxes[box][row * 16 + column]} << (28 - 4 * box);
                sp[box][six] = rotr(static_cast<uint32_t>(permute(nibble, kPermutationP, 32)), 1);
            }
        }
    }
};

const Tables& tables() {
    // Built by the first call and shared by all ciphers afterwards; the language guarantees that
    // concurrent first calls still construct it once.
    static const Tables t;
    return t;
}

inline uint32_t feistel(uint32_t half, const uint32_t key[2], const uint32_t (&sp)[8][64]) {
    // The key words are laid out to match these two views of the half, so one XOR each mixes in
    // the key for four S-boxes.
    const uint32_t even = half ^ key[0];
    const uint32_t odd = rotl(half, 4) ^ key[1];
    // P sends the output bits of each box to positions no other box uses, so OR is enough to join
    // the eight lookups.
    return sp[0][(even >> 26) & 63] | sp[2][(even >> 18) & 63] | sp[4][(even >> 10) & 63] | sp[6][(even >> 2) & 63] |
        sp[1][(odd >> 26) & 63] | sp[3][(odd >> 18) & 63] | sp[5][(odd >> 10) & 63] | sp[7][(odd >> 2) & 63];
}

// The first byte ends up in the top eight bits whatever the byte order of the machine, which is
// the bit numbering the tables assume. storeBlock is the exact reverse.
uint64_t loadBlock(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

void storeBlock(uint64_t v, unsigned char* p) {
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<unsigned char>(v);
        v >>= 8;
    }
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Needs 16 digits that have already passed checkKey; nothing is tested here. The first digit of
// each pair gives the high half of the byte.
void keyBytes(std::string_view digits, unsigned char out[8]) {
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<unsigned char>(FromHex(digits[2 * i]) * 16 + FromHex(digits[2 * i + 1]));
    }
}

constexpr const char* kWrongKey = "key输入不正确，请输入32位key或者48位key";

} // namespace

Des::Schedule Des::makeSchedule(const unsigned char key[8], int mode) {
    // The 56 chosen bits are split into two halves of 28, which are rotated separately; the mask
    // keeps each half from spilling into the unused top four bits of its word.
    const uint64_t chosen = permute(loadBlock(key), kPermutedChoice1, 64);
    uint32_t c = static_cast<uint32_t>(chosen >> 28) & 0x0fffffff;
    uint32_t d = static_cast<uint32_t>(chosen) & 0x0fffffff;
    Schedule s{};
    for (int i = 0; i < 16; ++i) {
        for (int k = 0; k < kRotations[i]; ++k) {
            // A rotation within 28 bits: the bit pushed out at the top comes back at the bottom,
            // and the mask removes its copy in bit 28.
            c = ((c << 1) | (c >> 27)) & 0x0fffffff;
            d = ((d << 1) | (d >> 27)) & 0x0fffffff;
        }
        const uint64_t roundKey = permute((uint64_t{c} << 28) | d, kPermutedChoice2, 56);
        // Deciphering uses the same round keys, last first.
        uint32_t* slot = s.round[mode == DES_DECRYPT ? 15 - i : i];
        slot[0] = 0;
        slot[1] = 0;
        for (int box = 0; box < 8; ++box) {
            // Takes the groups from the top of the 48-bit round key. Box 0 comes from shift 42 and
            // goes to word 0 at shift 26; box 5 comes from shift 12 and goes to word 1 at shift
            // 10, where feistel reads it.
            const auto group = static_cast<uint32_t>((roundKey >> (42 - 6 * box)) & 63);
            slot[box & 1] |= group << (26 - 8 * (box / 2));
        }
    }
    return s;
}

// Between two passes the final permutation of one and the initial permutation
// of the next cancel out, so several passes share one pair of them.
uint64_t Des::rounds(uint64_t block, const Schedule* const* passes, int passCount) {
    const Tables& t = tables();
    uint32_t left = static_cast<uint32_t>(block >> 32);
    uint32_t right = static_cast<uint32_t>(block);
    initialPermutation(left, right);
    // From here to the matching rotl the halves stay in the rotated form. The table results are
    // rotated equally, so the XOR in each round lines up.
    left = rotr(left, 1);
    right = rotr(right, 1);
    for (int p = 0; p < passCount; ++p) {
        for (const auto& key : passes[p]->round) {
            const uint32_t next = left ^ feistel(right, key, t.sp);
            left = right;
            right = next;
        }
        // DES leaves out the exchange of halves in its last round, while the loop above makes it
        // every time; this takes the last one back. The next pass then starts with the halves in
        // the order it expects.
        std::swap(left, right);
    }
    left = rotl(left, 1);
    right = rotl(right, 1);
    finalPermutation(left, right);
    return (uint64_t{left} << 32) | right;
}

void Des::des(const unsigned char in[8], const unsigned char key[8], unsigned char out[8], int mode) {
    const Schedule schedule = makeSchedule(key, mode);
    const Schedule* pass = &schedule;
    // The input is read completely before anything is written, so out may be the same buffer as
    // in.
    storeBlock(rounds(loadBlock(in), &pass, 1), out);
}

int Des::checkKey(std::string_view key) {
    for (char c : key) {
        if (!isHexDigit(c)) {
            return 3;
        }
    }
    // An empty key passes the digit loop untouched and is turned down here by its length.
    return key.size() == 32 ? 1 : key.size() == 48 ? 2 : 3;
}

Des::Des(std::string key) {
    // A key of the wrong form raises no error here; it leaves keyValid_ false, and desEncrypt and
    // tryDecrypt report it when they are called.
    const int form = checkKey(key);
    keyValid_ = form != 3;
    if (!keyValid_) {
        return;
    }
    unsigned char k[3][8];
    keyBytes(std::string_view(key).substr(0, 16), k[0]);
    keyBytes(std::string_view(key).substr(16, 16), k[1]);
    // With 48 digits the third key starts at digit 32; with 32 digits it is read from digit 0
    // again and equals the first.
    keyBytes(std::string_view(key).substr(form == 2 ? 32 : 0, 16), k[2]);
    encrypt_[0] = makeSchedule(k[0], DES_ENCRYPT);
    encrypt_[1] = makeSchedule(k[1], DES_DECRYPT);
    encrypt_[2] = makeSchedule(k[2], DES_ENCRYPT);
    // Deciphering has to undo the last pass first, so the keys run in reverse order and each mode
    // is the opposite of the one used above.
    decrypt_[0] = makeSchedule(k[2], DES_DECRYPT);
    decrypt_[1] = makeSchedule(k[1], DES_ENCRYPT);
    decrypt_[2] = makeSchedule(k[0], DES_DECRYPT);
    // The schedules are all that is kept of the key.
    std::fill(key.begin(), key.end(), '\0');
}

void Des::encryptBlocks(unsigned char* data, size_t length) const {
    const Schedule* passes[3] = {&encrypt_[0], &encrypt_[1], &encrypt_[2]};
    // Each block is worked on alone, with nothing carried over from the one before. Bytes after
    // the last whole block are left as they are: with length 20 the loop handles 16 bytes.
    for (size_t i = 0; i + 8 <= length; i += 8) {
        storeBlock(rounds(loadBlock(data + i), passes, 3), data + i);
    }
}

void Des::decryptBlocks(unsigned char* data, size_t length) const {
    const Schedule* passes[3] = {&decrypt_[0], &decrypt_[1], &decrypt_[2]};
    for (size_t i = 0; i + 8 <= length; i += 8) {
        storeBlock(rounds(loadBlock(data + i), passes, 3), data + i);
    }
}

std::string Des::desEncrypt(std::string_view plain, int paddingMode) const {
    if (!keyValid_) {
        engine::logError("%s", kWrongKey);
        return {};
    }
    if (paddingMode != PADDING_ZERO && paddingMode != PADDING_PKCS7) {
        return {};
    }
    const size_t n = plain.size();
    // PKCS#7 adds a whole block when the text already fills its blocks, so there is always a count
    // to read back. For 5 bytes it gives 1 block filled with 3s, for 8 bytes 2 blocks filled with
    // 8s. Zero padding gives 1 block in both cases and none for an empty text.
    const size_t blocks = paddingMode == PADDING_PKCS7 ? n / 8 + 1 : (n + 7) / 8;
    const unsigned char fill = paddingMode == PADDING_PKCS7 ? static_cast<unsigned char>(8 - n % 8) : 0;
    // The buffer starts out full of the padding byte and the text then overwrites its first n
    // bytes, so the padding is what remains at the end.
    std::string bytes(blocks * 8, static_cast<char>(fill));
    bytes.replace(0, n, plain);
    encryptBlocks(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    return base64Encode(bytes);
}

bool Des::tryDecrypt(std::string_view text, int paddingMode, std::string& plain) const {
    // Emptied first, so each failing return leaves plain empty. For the same reason text must not
    // be a view into plain.
    plain.clear();
    if (!keyValid_) {
        engine::logError("%s", kWrongKey);
        return false;
    }
    if (paddingMode != PADDING_ZERO && paddingMode != PADDING_PKCS7) {
        return false;
    }
    std::string bytes;
    // White space is removed before decoding, so a text wrapped into lines is accepted. The
    // decoded length is checked because decryptBlocks handles whole blocks only.
    if (!Base64::decode(trimSpace(text), bytes) || bytes.size() % 8 != 0) {
        return false;
    }
    decryptBlocks(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    if (paddingMode == PADDING_PKCS7) {
        // back() may not be called on an empty string, so no bytes at all count as a padding of 0,
        // which the next test refuses.
        const unsigned pad = bytes.empty() ? 0u : static_cast<unsigned char>(bytes.back());
        if (pad < 1 || pad > 8) {
            return false;
        }
        bytes.resize(bytes.size() - pad);
    } else {
        // Zero padding does not record its length, so the first zero byte is taken as the end of
        // the text.
        const size_t zero = bytes.find('\0');
        if (zero != std::string::npos) {
            bytes.resize(zero);
        }
    }
    plain = std::move(bytes);
    return true;
}

std::string Des::desDecrypt(std::string_view text, int paddingMode) const {
    std::string plain;
    if (tryDecrypt(text, paddingMode, plain)) {
        return plain;
    }
    // tryDecrypt gives the same false for each failure; this separates bad input, answered with
    // WRONG_INPUT, from a bad key or mode, answered with an empty string.
    const bool usable = keyValid_ && (paddingMode == PADDING_ZERO || paddingMode == PADDING_PKCS7);
    return usable ? std::string(WRONG_INPUT) : std::string();
}

std::string Des::base64Encode(std::string_view bytes) { return Base64::encode(bytes, 0); }

std::string Des::base64Decode(std::string_view text) {
    std::string out;
    Base64::decode(text, out);
    return out;
}

// The leading :: picks the global function. Without it this method, and the three wrappers after
// it, would call themselves without end.
char Des::ToHex(int value) { return ::ToHex(value); }

int Des::FromHex(char c) { return ::FromHex(c); }

std::string Des::UrlEncode(std::string_view text) { return ::UrlEncode(text); }

std::string Des::UrlDecode(std::string_view text) { return ::UrlDecode(text); }

std::string Des::replaceAllSubStr(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern is found at each position without moving the search on, so the loop below
    // would never finish.
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    size_t start = 0;
    // The search continues in the original text behind the match, so inserted text is not searched
    // again and matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba".
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    // Copies what follows the last match, or the whole text when there was none; start may equal
    // the length, and then nothing is added.
    out.append(text, start);
    return out;
}

std::string Des::trimSpace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t') {
            out += c;
        }
    }
    return out;
}
