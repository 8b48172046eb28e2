#pragma once
// MD5 (RFC 1321) of texts held in memory, in lower-case hexadecimal.
//
// The resource update compares these digests with the server's manifest, so
// the forms are fixed: form 2 is all 32 digits, form 1 the 16 digits of the
// middle eight digest bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class MD5 {
public:
    // Form 2: 32 digits; form 1: digits 9 to 24; any other form: empty.
    static std::string Md5Encrypt(std::string_view text, int form);
    // Form 1.
    static std::string Md5Encrypt(std::string_view text);

    // The reference context: feed with MD5Update, then MD5Final writes the
    // 16-byte digest and leaves the context to be initialised again.
    MD5() { MD5Init(); }
    void MD5Init();
    void MD5Update(const unsigned char* input, size_t length);
    void MD5Final(unsigned char digest[16]);

private:
    void transform(const unsigned char block[64]);

    uint64_t bitCount_ = 0;
    uint32_t state_[4] = {};
    unsigned char buffer_[64] = {};
};
