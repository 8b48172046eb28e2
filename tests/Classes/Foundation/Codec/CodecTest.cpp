// MD5, Base64 and the URL codec against their standards, with OpenSSL as the
// oracle where one helps.

#include "Classes/Foundation/Codec/Base64.h"
#include "Classes/Foundation/Codec/MD5.h"
#include "Classes/Foundation/Codec/UrlCodec.h"
#include "engine/base/Log.h"

#include "support/RandomBytes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::randomBytes;

// An MD5 digest has 16 bytes, so this gives 32 lower-case digits, the high half of a byte first.
std::string opensslMd5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        hex += "0123456789abcdef"[digest[i] >> 4];
        hex += "0123456789abcdef"[digest[i] & 15];
    }
    return hex;
}

std::string opensslBase64(const std::string& bytes) {
    // Four characters for each started group of three bytes, plus one for the zero byte that
    // EVP_EncodeBlock writes at the end. For 58 bytes that is 4 * 20 + 1 = 81. The returned length
    // leaves the zero byte out, so the resize below drops it.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// EVP_EncodeBlock writes one unbroken line while Base64::Encode breaks its output, so the breaks
// must go before the two can be compared.
std::string withoutLineBreaks(std::string s) {
    std::erase(s, '\r');
    std::erase(s, '\n');
    return s;
}

TEST(MD5, Rfc1321TestSuiteInBothForms) {
    struct Case {
        const char* text;
        const char* digest;
    } const cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MD5::Md5Encrypt(c.text, 2), c.digest) << c.text;
        // Form 1 is the middle of the full digest: 16 digits starting at index 8. It is also what
        // a call without a form gives.
        EXPECT_EQ(MD5::Md5Encrypt(c.text, 1), std::string(c.digest).substr(8, 16)) << c.text;
        EXPECT_EQ(MD5::Md5Encrypt(c.text), MD5::Md5Encrypt(c.text, 1));
    }
    EXPECT_EQ(MD5::Md5Encrypt("abc", 1), "3cd24fb0d6963f7d");
    // Forms other than 1 and 2 give an empty string, not a digest.
    EXPECT_EQ(MD5::Md5Encrypt("abc", 0), "");
    EXPECT_EQ(MD5::Md5Encrypt("abc", 3), "");
}

// Lengths around the 56- and 64-byte edges of the padding, fed in pieces that
// cut the buffer at every place.
TEST(MD5, AgreesWithOpenSslAcrossBlockEdgesAndPieces) {
    // A fixed seed makes the texts and the cuts the same on each run, so a failing length can be
    // repeated.
    std::mt19937 rng(1321);
    // Up to 200 bytes passes three full 64-byte blocks and meets the padding edge at 55/56,
    // 119/120 and 183/184, where the length field no longer fits and one more block is needed.
    for (size_t n = 0; n <= 200; ++n) {
        const std::string text = randomBytes(rng, n);
        const std::string expected = opensslMd5Hex(text);
        ASSERT_EQ(MD5::Md5Encrypt(text, 2), expected) << n;

        MD5 context;
        for (size_t at = 0; at < n;) {
            // Pieces run from 1 to 70 bytes, capped by what is left. Some are longer than a block,
            // so one update may have to finish a partly filled buffer and leave a rest behind. For
            // n = 0 the loop does not run, and the untouched context must give the digest of the
            // empty text.
            const size_t piece = std::min<size_t>(n - at, 1 + rng() % 70);
            context.MD5Update(reinterpret_cast<const unsigned char*>(text.data() + at), piece);
            at += piece;
        }
        unsigned char digest[16];
        context.MD5Final(digest);
        std::string hex;
        for (unsigned char b : digest) {
            hex += "0123456789abcdef"[b >> 4];
            hex += "0123456789abcdef"[b & 15];
        }
        ASSERT_EQ(hex, expected) << "in pieces, " << n;
    }
}

TEST(Base64, LinesOf76Characters) {
    std::mt19937 rng(4648);
    // A line break follows each full 57 input bytes, even when nothing comes after it: 57 bytes
    // give 76 characters and an empty last line. 56 bytes also fill 76 characters, but with
    // padding and no break. 200 bytes are three full lines and 29 bytes over, which make ten
    // groups or 40 characters.
    struct Case {
        size_t bytes;
        std::vector<size_t> lineLengths; // the text split at "\r\n"
    } const cases[] = {
        {0, {0}},      {1, {4}},      {2, {4}},           {3, {4}},           {56, {76}},
        {57, {76, 0}}, {58, {76, 4}}, {114, {76, 76, 0}}, {115, {76, 76, 4}}, {200, {76, 76, 76, 40}},
    };
    for (const Case& c : cases) {
        const std::string bytes = randomBytes(rng, c.bytes);
        const std::string text = Base64::Encode(bytes);
        std::vector<size_t> lines;
        size_t start = 0;
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
            lines.push_back(at - start);
            start = at + 2;
        }
        // What follows the last break is a line too. It is empty when the text ends in a break,
        // and for empty input it is the only entry.
        lines.push_back(text.size() - start);
        EXPECT_EQ(lines, c.lineLengths) << c.bytes;
        EXPECT_EQ(withoutLineBreaks(text), opensslBase64(bytes)) << c.bytes;

        int count = 0;
        EXPECT_EQ(Base64::Decode(text.data(), text.size(), count), bytes) << c.bytes;
        EXPECT_EQ(count, static_cast<int>(c.bytes));
    }
    // The first 57 bytes fill line one, and the single zero byte left over becomes AA== after the
    // break.
    const unsigned char last[58] = {};
    const std::string text = Base64::Encode(last, 58);
    EXPECT_EQ(text.substr(76), "\r\nAA==");
}

TEST(Base64, DecodingSkipsLineBreaksAnywhere) {
    int count = 0;
    EXPECT_EQ(Base64::Decode("TWFu\r\nTWE=\r\n", 12, count), "ManMa");
    EXPECT_EQ(Base64::Decode("TW\nFu\rTW\r\nE=", 12, count), "ManMa");
    // Decode adds to count and does not set it: two calls of 5 bytes each make 10. A caller that
    // wants the size of one result must start from 0.
    EXPECT_EQ(count, 10);
}

TEST(Base64, RejectsWhatIsNotBase64) {
    // These are std::string and not char pointers so that the entry with a zero byte inside keeps
    // its full length of 4.
    const std::string cases[] = {
        "TWF", // not whole groups
        "TWFuT", //
        "TQ=", //
        "T===", // padding in the second place
        "=WFu", //
        "TW=u", // a character after padding in its group
        "TQ==TWFu", // a group after the padded one
        "TWF!", // outside the alphabet
        "TW Fu", // space
        "TWF\xc3", //
        std::string("TW\0u", 4),
        "TWFu-_A=", // the URL alphabet
    };
    for (const std::string& text : cases) {
        engine::LogCapture log;
        // Starts at 7 to show that a rejected text leaves the count as it was.
        int count = 7;
        EXPECT_EQ(Base64::Decode(text.data(), text.size(), count), "") << text;
        EXPECT_EQ(count, 7) << text;
        EXPECT_TRUE(log.contains("not valid Base64")) << text;
        // Filled beforehand, because decode must empty the output on failure and not leave old
        // content in it.
        std::string out = "x";
        EXPECT_FALSE(Base64::decode(text, out)) << text;
        EXPECT_TRUE(out.empty());
    }
}

// The decoder must not read past the text it is given, whatever follows it in
// memory.
TEST(Base64, ReadsOnlyTheGivenLength) {
    const char buffer[] = "TWFuTWFu";
    int count = 0;
    EXPECT_EQ(Base64::Decode(buffer, 4, count), "Man");
    // Six characters are one and a half groups and are rejected. A decoder that read on to the end
    // of the buffer would return ManMan here.
    EXPECT_EQ(Base64::Decode(buffer, 6, count), "");
}

TEST(UrlCodec, HexDigits) {
    EXPECT_EQ(ToHex(0), '0');
    EXPECT_EQ(ToHex(9), '9');
    EXPECT_EQ(ToHex(10), 'A');
    EXPECT_EQ(ToHex(15), 'F');
    // FromHex does not check its input: letters simply count on past F, so g is 16 and Z is 35,
    // and other characters give 0. A 0 therefore does not prove that the character was a digit,
    // and callers have to test for that first.
    const std::pair<char, int> digits[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'A', 10}, {'f', 15}, {'F', 15},
                                           {'g', 16}, {'Z', 35}, {'-', 0},  {' ', 0},  {'%', 0}};
    for (auto [c, v] : digits) {
        EXPECT_EQ(FromHex(c), v) << c;
    }
}

// A space becomes a plus sign, letters, digits and - . _ ~ stay, and other bytes are escaped one
// by one in upper-case hex, so a three-byte UTF-8 character gives three escapes. The zero byte
// entry is built with a length, or it would end up empty.
TEST(UrlCodec, FormEncodingAndBack) {
    struct Case {
        std::string plain;
        std::string encoded;
    } const cases[] = {
        {"a b", "a+b"},
        {"&", "%26"},
        {"Az09-._~", "Az09-._~"},
        {"/?=+%", "%2F%3F%3D%2B%25"},
        {"\xe6\xb5\x8b", "%E6%B5%8B"},
        {std::string("\0\n", 2), "%00%0A"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlEncode(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(UrlDecode(c.encoded), c.plain) << c.encoded;
    }
}

TEST(UrlCodec, DecodingKeepsWhatIsNotAnEscape) {
    struct Case {
        const char* text;
        const char* decoded;
    } const cases[] = {
        {"%41%62", "Ab"}, {"%e6%b5%8b", "\xe6\xb5\x8b"}, {"100%", "100%"}, {"%4", "%4"}, {"%zz", "%zz"}, {"%%41", "%A"},
        {"a+b+", "a b "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlDecode(c.text), c.decoded) << c.text;
    }
}

} // namespace
