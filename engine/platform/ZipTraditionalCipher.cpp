/*
 * Produces the zip keystream from three chained keys and XORs it over the data, advancing the keys
 * with each plain byte, so one object serves one entry from its first header byte onward.
 */
#include "engine/platform/ZipTraditionalCipher.h"

namespace engine {
namespace {

// One byte of the plain CRC-32 register update (no pre- or post-inversion).
std::uint32_t crcStep(std::uint32_t crc, std::uint8_t byte) {
    // Built once, on first use. Entry 0x80, for example, shifts down to 1 in seven steps and the
    // eighth turns it into 0xedb88320.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table[(crc ^ byte) & 0xffu] ^ (crc >> 8);
}

} // namespace

ZipTraditionalCipher::ZipTraditionalCipher(std::string_view password) {
    for (char c : password) update(static_cast<std::uint8_t>(c));
}

// Reads the keys without advancing them. With keys_[2] at 0x34567890, t is 0x7892 and the result
// 0xab.
std::uint8_t ZipTraditionalCipher::keystreamByte() const {
    const std::uint32_t t = (keys_[2] | 2u) & 0xffffu;
    return static_cast<std::uint8_t>((t * (t ^ 1u)) >> 8);
}

// The order matters: each key is computed from the new value of the one before.
void ZipTraditionalCipher::update(std::uint8_t plain) {
    keys_[0] = crcStep(keys_[0], plain);
    keys_[1] = (keys_[1] + (keys_[0] & 0xffu)) * 134775813u + 1u;
    keys_[2] = crcStep(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
}

void ZipTraditionalCipher::encrypt(std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        // Saved before it is overwritten, since the keys advance on the plain byte.
        const std::uint8_t plain = data[i];
        data[i] = static_cast<std::uint8_t>(plain ^ keystreamByte());
        update(plain);
    }
}

void ZipTraditionalCipher::decrypt(std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<std::uint8_t>(data[i] ^ keystreamByte());
        // data[i] is plain by now, which keeps the keys in step with encrypt.
        update(data[i]);
    }
}

} // namespace engine
