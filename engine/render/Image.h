#pragma once
// An RGBA picture in memory, 8 bits per channel, rows from the top.
// Render textures read back into one; textures can be made from one.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), y from the top, as 0xRRGGBBAA; 0 outside.
    uint32_t pixel(int x, int y) const;
};

} // namespace engine
