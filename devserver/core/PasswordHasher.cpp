/*
 * Turns a password into a self-describing text and checks a password against such a text. Both
 * directions go through the same key derivation: hashing draws a new salt, while verifying reads
 * the salt and iteration count back from the text and compares the resulting keys.
 */
#include "devserver/core/PasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <vector>

namespace devserver {

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
// Used only for new hashes; verify accepts whatever salt length the text holds.
constexpr size_t kSaltBytes = 16;
// Changing this makes verify refuse texts stored with the former key length.
constexpr size_t kKeyBytes = 32;

std::string toHex(const unsigned char* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

// Refuses odd lengths and non-hex characters. The end check catches pairs such as "4g", where
// parsing stops after one digit. After a failure, out may hold the bytes read so far.
bool fromHex(const std::string& hex, std::vector<unsigned char>& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (ec != std::errc() || end != hex.data() + i + 2) return false;
        out.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

// key must have room for kKeyBytes bytes.
bool derive(const std::string& password, const unsigned char* salt, size_t saltSize, int iterations,
            unsigned char* key) {
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, static_cast<int>(saltSize),
                             iterations, EVP_sha256(), kKeyBytes, key) == 1;
}

} // namespace

std::string PasswordHasher::hash(const std::string& password, int iterations) {
    unsigned char salt[kSaltBytes];
    unsigned char key[kKeyBytes];
    // The salt must be filled before derive uses it. Any failure gives an empty string, so callers
    // must check for that before storing the result.
    if (iterations < 1 || RAND_bytes(salt, sizeof salt) != 1 || !derive(password, salt, sizeof salt, iterations, key)) {
        return {};
    }
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + toHex(salt, sizeof salt) + "$" +
        toHex(key, sizeof key);
}

bool PasswordHasher::verify(const std::string& password, const std::string& stored) {
    const size_t a = stored.find('$');
    // A missing separator is passed along as npos; searching from npos + 1 would wrap round to the
    // start of the text.
    const size_t b = a == std::string::npos ? a : stored.find('$', a + 1);
    const size_t c = b == std::string::npos ? b : stored.find('$', b + 1);
    if (c == std::string::npos || stored.compare(0, a, kScheme) != 0) return false;
    int iterations = 0;
    auto [end, ec] = std::from_chars(stored.data() + a + 1, stored.data() + b, iterations);
    // The number must run right up to the separator, so "12x" is refused.
    if (ec != std::errc() || end != stored.data() + b || iterations < 1) return false;
    std::vector<unsigned char> salt, expected;
    if (!fromHex(stored.substr(b + 1, c - b - 1), salt) || !fromHex(stored.substr(c + 1), expected) ||
        expected.size() != kKeyBytes) {
        return false;
    }
    unsigned char key[kKeyBytes];
    if (!derive(password, salt.data(), salt.size(), iterations, key)) return false;
    return CRYPTO_memcmp(key, expected.data(), kKeyBytes) == 0;
}

} // namespace devserver
