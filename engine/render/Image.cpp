/*
 * Looks up one pixel in packed rows of four bytes, answering 0 for coordinates outside or a buffer
 * that ends too early.
 */
#include "engine/render/Image.h"

namespace engine {

uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    if (at + 3 >= rgba.size()) return 0;
    return (uint32_t(rgba[at]) << 24) | (uint32_t(rgba[at + 1]) << 16) | (uint32_t(rgba[at + 2]) << 8) |
        uint32_t(rgba[at + 3]);
}

} // namespace engine
