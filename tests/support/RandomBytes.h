#pragma once
// Random byte strings for oracle tests (codecs and cipher against OpenSSL).

#include <cstddef>
#include <random>
#include <string>

namespace enginetest {

inline std::string randomBytes(std::mt19937& rng, size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

} // namespace enginetest
