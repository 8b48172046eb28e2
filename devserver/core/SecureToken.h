#pragma once
// Unguessable identifiers (guids, cookies, order numbers) from the system's cryptographic generator.

#include <cstddef>
#include <string>

namespace devserver {

class SecureToken {
public:
    // bytes random bytes written as lower-case hex.
    static std::string hex(size_t bytes);
};

} // namespace devserver
