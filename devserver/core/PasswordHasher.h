#pragma once
// Account passwords are kept only as salted slow hashes: PBKDF2-HMAC-SHA256 with a random 16-byte salt
// per account. The stored text names its own iteration count, so the count can rise without breaking
// older accounts: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".

#include <string>

namespace devserver {

class PasswordHasher {
public:
    static std::string hash(const std::string& password, int iterations);
    // Constant-time comparison of the derived key; false for any stored text not in the format above.
    static bool verify(const std::string& password, const std::string& stored);
};

} // namespace devserver
