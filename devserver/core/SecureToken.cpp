/*
 * Draws bytes from OpenSSL and writes each as two hex digits, so 16 bytes give 32 characters; a
 * failed draw gives an empty string, which callers must check.
 */
#include "devserver/core/SecureToken.h"

#include <openssl/rand.h>

#include <vector>

namespace devserver {

std::string SecureToken::hex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return {};
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : raw) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

} // namespace devserver
