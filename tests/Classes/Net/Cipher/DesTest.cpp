// The request cipher against FIPS 46-3's worked example and OpenSSL's
// des-ede3-ecb, which serves only as the oracle here.

#include "Classes/Net/Cipher/Des.h"
#include "engine/base/Log.h"

#include "support/RandomBytes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

namespace {

using enginetest::randomBytes;

// The alphabet holds 22 characters because the letters appear in both cases, so random keys also
// exercise mixed-case parsing.
std::string randomKey(std::mt19937& rng, size_t digits) {
    std::string key;
    for (size_t i = 0; i < digits; ++i) {
        key += "0123456789abcdefABCDEF"[rng() % 22];
    }
    return key;
}

// Two hex digits make one byte, so 48 digits give the 24 bytes that OpenSSL needs. The bound i + 1
// would leave out an odd last digit.
std::string bytesOfKey(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// des-ede3-ecb of OpenSSL, PKCS#7 padding when pad is set, none otherwise.
std::string oracle(const std::string& key48, const std::string& plain, bool pad) {
    const std::string key = bytesOfKey(key48);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // ECB chains nothing from block to block, hence the null IV.
    EVP_EncryptInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       nullptr);
    // Padding is set after the init call, which prepares the context. With padding off, OpenSSL
    // refuses a partial last block, so callers must pass a multiple of 8 bytes.
    EVP_CIPHER_CTX_set_padding(ctx.get(), pad ? 1 : 0);
    // PKCS#7 adds at most one block of 8 bytes, so 16 spare bytes are enough; the resize below
    // cuts the string to what was written.
    std::string out(plain.size() + 16, '\0');
    int n = 0;
    int tail = 0;
    EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    // The final call writes behind the n bytes already produced. For 9 padded bytes, the update
    // yields 8 and this call the other 8.
    EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &tail);
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

// Deciphers without stripping or checking the padding, so that a test can look at the pad bytes
// themselves.
std::string rawDecrypt(const Des& des, const std::string& text) {
    std::string bytes = Des::base64Decode(text);
    des.decryptBlocks(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    return bytes;
}

TEST(Des, SingleBlockOfTheStandardsWorkedExample) {
    const unsigned char key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    const unsigned char plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const unsigned char cipher[8] = {0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05};
    unsigned char out[8];
    Des::des(plain, key, out, Des::DES_ENCRYPT);
    // The arrays are copied into strings because EXPECT_EQ on two arrays would compare their
    // addresses.
    EXPECT_EQ(std::string(out, out + 8), std::string(cipher, cipher + 8));
    unsigned char back[8];
    Des::des(out, key, back, Des::DES_DECRYPT);
    EXPECT_EQ(std::string(back, back + 8), std::string(plain, plain + 8));
}

// A few hundred random keys, each on inputs of one length from 0 to 64, both
// padding modes, and the raw blocks with padding off.
TEST(Des, AgreesWithOpenSslDesEde3Ecb) {
    std::mt19937 rng(463);
    // 390 rounds are six passes over the 65 lengths. As 65 is no multiple of 3, each length meets
    // the 32-digit key form in two of its six rounds.
    for (int round = 0; round < 390; ++round) {
        const size_t length = static_cast<size_t>(round % 65);
        const bool twoKeys = round % 3 == 0;
        const std::string key = randomKey(rng, twoKeys ? 32 : 48);
        // A 32-digit key K1 K2 stands for K1 K2 K1, so the oracle, which takes 24 bytes, gets the
        // first 16 digits appended again.
        const std::string key48 = twoKeys ? key + key.substr(0, 16) : key;
        const std::string plain = randomBytes(rng, length);
        const Des des(key);

        ASSERT_EQ(Des::base64Decode(des.desEncrypt(plain, Des::PADDING_PKCS7)), oracle(key48, plain, true))
            << key << " " << length;

        std::string zeroPadded = plain;
        // Rounds up to whole blocks: 0 stays 0, 1 becomes 8, 8 stays 8 and 9 becomes 16.
        zeroPadded.resize((length + 7) / 8 * 8, '\0');
        ASSERT_EQ(Des::base64Decode(des.desEncrypt(plain, Des::PADDING_ZERO)), oracle(key48, zeroPadded, false))
            << key << " " << length;

        std::string blocks = zeroPadded;
        // The block functions work in place, without Base64 or padding, so the length must already
        // be a multiple of 8.
        des.encryptBlocks(reinterpret_cast<unsigned char*>(blocks.data()), blocks.size());
        ASSERT_EQ(blocks, oracle(key48, zeroPadded, false));
        des.decryptBlocks(reinterpret_cast<unsigned char*>(blocks.data()), blocks.size());
        ASSERT_EQ(blocks, zeroPadded);

        ASSERT_EQ(des.desDecrypt(des.desEncrypt(plain, Des::PADDING_PKCS7), Des::PADDING_PKCS7), plain);
    }
}

// PKCS#7 adds a pad even to whole blocks, so 8 bytes become 16, while zero padding just fills up a
// partial block and leaves 0 and 8 bytes at their size.
TEST(Des, PaddingOfEachMode) {
    const Des des(std::string(48, 'a'));
    struct Case {
        size_t length;
        int mode;
        size_t cipherBytes;
    } const cases[] = {
        {0, Des::PADDING_PKCS7, 8},  {1, Des::PADDING_PKCS7, 8},  {7, Des::PADDING_PKCS7, 8},
        {8, Des::PADDING_PKCS7, 16}, {9, Des::PADDING_PKCS7, 16}, {0, Des::PADDING_ZERO, 0},
        {1, Des::PADDING_ZERO, 8},   {8, Des::PADDING_ZERO, 8},   {9, Des::PADDING_ZERO, 16},
    };
    for (const Case& c : cases) {
        const std::string text = des.desEncrypt(std::string(c.length, 'x'), c.mode);
        EXPECT_EQ(Des::base64Decode(text).size(), c.cipherBytes) << c.length << " mode " << c.mode;
        EXPECT_EQ(text.find('\n'), std::string::npos);
    }
    const std::string empty = des.desEncrypt("", Des::PADDING_PKCS7);
    // The empty text becomes one block of 8 bytes. Base64 turns 8 bytes into 12 characters, of
    // which the last is a single equals sign.
    EXPECT_EQ(empty.size(), 12u);
    EXPECT_EQ(empty.back(), '=');
    // Each pad byte holds the pad length: eight bytes of 8 for the empty text, a single 1 after
    // seven characters.
    EXPECT_EQ(rawDecrypt(des, empty), std::string(8, '\x08'));
    EXPECT_EQ(rawDecrypt(des, des.desEncrypt("1234567", Des::PADDING_PKCS7)), std::string("1234567\x01"));
    // An unknown mode gives an empty string in both directions, which differs from the WRONG_INPUT
    // returned for a bad text.
    EXPECT_EQ(des.desEncrypt("x", 2), "");
    EXPECT_EQ(des.desDecrypt(empty, 2), "");
}

TEST(Des, KeyForms) {
    std::mt19937 rng(48);
    // Forty bytes are five whole blocks, which encryptBlocks below needs because it adds no
    // padding.
    const std::string plain = randomBytes(rng, 40);
    const std::string k1 = "0123456789ABCDEF";
    const std::string k2 = "FEDCBA9876543210";
    EXPECT_EQ(Des(k1 + k2).desEncrypt(plain, 1), Des(k1 + k2 + k1).desEncrypt(plain, 1));
    EXPECT_EQ(Des("0123456789abcdeffedcba9876543210").desEncrypt(plain, 1), Des(k1 + k2).desEncrypt(plain, 1));

    // With three equal keys triple DES is single DES with that key.
    const unsigned char key[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    std::string blocks = plain;
    // Triple DES enciphers, deciphers and enciphers again. With equal keys the first two steps
    // cancel out, which leaves one single encryption per block.
    Des(k1 + k1 + k1).encryptBlocks(reinterpret_cast<unsigned char*>(blocks.data()), blocks.size());
    for (size_t i = 0; i < plain.size(); i += 8) {
        unsigned char single[8];
        Des::des(reinterpret_cast<const unsigned char*>(plain.data() + i), key, single, Des::DES_ENCRYPT);
        EXPECT_EQ(blocks.substr(i, 8), std::string(single, single + 8));
    }

    // The parity bit of each key byte plays no part.
    EXPECT_EQ(Des("0022446688AACCEE" + k2 + k1).desEncrypt(plain, 1), Des(k1 + k2 + k1).desEncrypt(plain, 1));
}

TEST(Des, WrongKeysGiveNothingAndAreNotLogged) {
    struct Case {
        std::string key;
        int form;
    } const cases[] = {
        {std::string(32, '7'), 1},       {std::string(48, 'e'), 2},       {"", 3},
        {std::string(16, '1'), 3},       {std::string(31, '1'), 3},       {std::string(33, '1'), 3},
        {std::string(47, '1'), 3},       {std::string(49, '1'), 3},       {std::string(64, '1'), 3},
        {std::string(47, '1') + "g", 3}, {std::string(31, '1') + " ", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Des::checkKey(c.key), c.form) << c.key;
        // Forms 1 and 2 are usable keys of 32 and 48 digits. Only form 3, the refused one, goes on
        // to the checks below.
        if (c.form != 3) {
            continue;
        }
        // The capture starts before the cipher is built, so that messages from the constructor are
        // recorded as well.
        engine::LogCapture log;
        const Des des(c.key);
        EXPECT_EQ(des.desEncrypt("body", 1), "") << c.key;
        // This text is valid Base64 for exactly one block, so the empty result comes from the
        // refused key and not from the input.
        EXPECT_EQ(des.desDecrypt("AAAAAAAAAAA=", 1), "") << c.key;
        EXPECT_TRUE(log.contains("key输入不正确，请输入32位key或者48位key"));
        // A search for an empty string succeeds at position 0 of any line, so the empty key has to
        // skip this check.
        if (!c.key.empty()) {
            for (const std::string& line : log.lines()) {
                EXPECT_EQ(line.find(c.key), std::string::npos) << line;
            }
        }
    }
}

TEST(Des, DecipheringRejectsWhatWasNotEnciphered) {
    const Des des(std::string(32, '5'));
    // Enciphers raw blocks without adding a pad, so the last deciphered byte is exactly the one a
    // case chose. With mode 1 it must lie between 1 and 8, which 0, 9 and 255 do not.
    auto blocksAsText = [&](std::string blocks) {
        des.encryptBlocks(reinterpret_cast<unsigned char*>(blocks.data()), blocks.size());
        return Des::base64Encode(blocks);
    };
    struct Case {
        const char* what;
        std::string text;
        int mode;
    } const cases[] = {
        {"not Base64", "@@@@", 1},
        {"Base64 of seven bytes", Des::base64Encode("1234567"), 1},
        {"Base64 of nine bytes", Des::base64Encode("123456789"), 0},
        {"last byte 0", blocksAsText(std::string("abcdefg\0", 8)), 1},
        {"last byte 9", blocksAsText("abcdefg\x09"), 1},
        {"last byte 255", blocksAsText("abcdefgh12345678abcdefg\xff"), 1},
        {"empty text", "", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(des.desDecrypt(c.text, c.mode), Des::WRONG_INPUT) << c.what;
        // The output starts out non-empty to show that a failed call clears it and does not leave
        // the old text in place.
        std::string plain = "left";
        EXPECT_FALSE(des.tryDecrypt(c.text, c.mode, plain)) << c.what;
        EXPECT_TRUE(plain.empty());
    }
    // A plain text that reads like the failure is still told apart.
    std::string plain;
    EXPECT_TRUE(des.tryDecrypt(des.desEncrypt("isWrongInput", 1), 1, plain));
    EXPECT_EQ(plain, "isWrongInput");
}

TEST(Des, RoundTripsInBothModes) {
    const Des des("0123456789abcdef0123456789ABCDEF00112233445566FF");
    std::mt19937 rng(7);
    for (size_t n = 0; n <= 64; ++n) {
        const std::string plain = randomBytes(rng, n);
        EXPECT_EQ(des.desDecrypt(des.desEncrypt(plain, 1), 1), plain) << n;
        std::string noZeros = plain;
        // Mode 0 fills up with zero bytes and cuts at the first one when deciphering, so random
        // data containing a zero could not come back whole.
        std::replace(noZeros.begin(), noZeros.end(), '\0', '\1');
        EXPECT_EQ(des.desDecrypt(des.desEncrypt(noZeros, 0), 0), noZeros) << n;
    }
    // Mode 0 keeps what stands before the first zero byte.
    EXPECT_EQ(des.desDecrypt(des.desEncrypt(std::string("ab\0cd", 5), 0), 0), "ab");
    // Spaces, tabs and line breaks in the text are ignored.
    std::string text = des.desEncrypt("a body of some length", 1);
    // The 21 characters are padded to 24 bytes and encode to 32 characters, so both insertions
    // land inside the text and not at its ends.
    text.insert(4, " \t");
    text.insert(10, "\r\n");
    EXPECT_EQ(des.desDecrypt(text, 1), "a body of some length");
}

TEST(Des, TextHelpers) {
    // The search goes on behind the inserted text. Scanning it again would find the new letters a
    // and never finish. An empty search string, tried below, changes nothing.
    EXPECT_EQ(Des::replaceAllSubStr("banana", "a", "aa"), "baanaanaa");
    EXPECT_EQ(Des::replaceAllSubStr("{hh}a{hh}", "{hh}", "\n"), "\na\n");
    EXPECT_EQ(Des::replaceAllSubStr("abc", "", "x"), "abc");
    EXPECT_EQ(Des::replaceAllSubStr("abc", "abcd", "x"), "abc");
    EXPECT_EQ(Des::trimSpace(" a\tb\r\nc "), "abc");
    EXPECT_EQ(Des::UrlDecode(Des::UrlEncode("a b&c")), "a b&c");
    EXPECT_EQ(Des::ToHex(11), 'B');
    EXPECT_EQ(Des::FromHex('b'), 11);
    // Sixty bytes encode to 80 characters, longer than the 76 of a MIME line, so an encoder that
    // wraps its output would show here.
    EXPECT_EQ(Des::base64Encode(std::string(60, 'x')).find('\r'), std::string::npos);
    EXPECT_EQ(Des::base64Decode("eHh4"), "xxx");
}

} // namespace
