#pragma once
// The traditional zip ("PKWARE") encryption of entry data: three 32-bit keys
// seeded from the password and stirred by every plain byte. It is weak, and
// used only because the data archive's format requires it.
//
// An encrypted entry's data begins with a 12-byte header; after decryption
// its last byte must equal the check byte (the CRC's top byte, or the top
// byte of the DOS time when the entry's sizes follow its data).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class ZipTraditionalCipher {
public:
    static constexpr std::size_t kHeaderSize = 12;

    explicit ZipTraditionalCipher(std::string_view password);

    void encrypt(std::uint8_t* data, std::size_t size);
    void decrypt(std::uint8_t* data, std::size_t size);

private:
    std::uint8_t keystreamByte() const;
    void update(std::uint8_t plain);

    std::array<std::uint32_t, 3> keys_{0x12345678u, 0x23456789u, 0x34567890u};
};

} // namespace engine
