#pragma once
// The request cipher: triple DES (encipher, decipher, encipher) in ECB mode,
// its output written as Base64 without line breaks.
//
// The key text is 32 hex digits (K1 K2, used as K1 K2 K1) or 48 (K1 K2 K3),
// letters in either case. The key schedules are computed once, when the
// cipher is built; the object can then be kept and used for any number of
// texts. The request layer builds it from Constant::SERVER_KEY() with
// PKCS#7 padding.

#include <cstdint>
#include <string>
#include <string_view>

class Des {
public:
    // PADDING_MODE
    static constexpr int PADDING_ZERO = 0; // zero bytes up to the block; nothing added to whole blocks
    static constexpr int PADDING_PKCS7 = 1; // 1 to 8 bytes, each holding their count
    // DES_MODE
    static constexpr int DES_ENCRYPT = 0;
    static constexpr int DES_DECRYPT = 1;

    // What desDecrypt answers for input it cannot decipher.
    static constexpr std::string_view WRONG_INPUT = "isWrongInput";

    explicit Des(std::string key);

    // Base64 text of the cipher bytes. Empty for a key of the wrong form
    // (logged) and for a padding mode other than 0 and 1.
    std::string desEncrypt(std::string_view plain, int paddingMode) const;

    // The plain bytes, or WRONG_INPUT when the text is not Base64, its bytes
    // are not whole blocks, or (mode 1) the last byte is not a count from 1 to
    // 8. Mode 0 keeps the bytes before the first zero byte. Empty for a key of
    // the wrong form or another mode.
    std::string desDecrypt(std::string_view text, int paddingMode) const;

    // As desDecrypt, with failure told apart from a plain text that happens to
    // read "isWrongInput".
    bool tryDecrypt(std::string_view text, int paddingMode, std::string& plain) const;

    // Single DES on one 8-byte block; mode is DES_ENCRYPT or DES_DECRYPT.
    static void des(const unsigned char in[8], const unsigned char key[8], unsigned char out[8], int mode);

    // 1 for 32 hex digits, 2 for 48, 3 for anything else.
    static int checkKey(std::string_view key);

    // The helpers the cipher works with; the same rules as the Foundation codecs.
    static std::string base64Encode(std::string_view bytes); // one line
    static std::string base64Decode(std::string_view text); // empty when not Base64
    static char ToHex(int value);
    static int FromHex(char c);
    static std::string UrlEncode(std::string_view text);
    static std::string UrlDecode(std::string_view text);
    static std::string replaceAllSubStr(std::string_view text, std::string_view from, std::string_view to);
    // Removes every space, carriage return, line feed and tab.
    static std::string trimSpace(std::string_view text);

    // Triple DES of whole blocks, in place, without padding or Base64: the
    // raw form that the tests and the benchmark compare with other ciphers.
    // length must be a multiple of 8.
    void encryptBlocks(unsigned char* data, size_t length) const;
    void decryptBlocks(unsigned char* data, size_t length) const;

private:
    // The 16 round keys of one DES key in the order a pass uses them. Each
    // round key is two words holding the 6-bit groups of the even and of the
    // odd S-boxes where the rounds pick them out (see Des.cpp).
    struct Schedule {
        uint32_t round[16][2];
    };

    static Schedule makeSchedule(const unsigned char key[8], int mode);
    static uint64_t rounds(uint64_t block, const Schedule* const* passes, int passCount);

    bool keyValid_ = false;
    // Encipher: E(K1), D(K2), E(K3); decipher: D(K3), E(K2), D(K1).
    Schedule encrypt_[3] = {};
    Schedule decrypt_[3] = {};
};
