/*
 * Gives a texture its size and pixels from encoded picture bytes, an Image or nothing at all.
 * Encoded bytes are only probed for their header at first; pixels decodes them on demand into
 * image_ and returns that copy until it is released. Where encoded_ is set, image_ can be rebuilt,
 * otherwise image_ holds the only pixels. The init methods raise version_, but decoding does not,
 * since the picture itself is unchanged.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/render/GpuResources.h"

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <cstring>

namespace engine {

Texture2D::~Texture2D() { GpuResources::textureDestroyed(this); }

bool Texture2D::initWithEncodedData(const std::string& source, const void* data, size_t size) {
    int w = 0, h = 0, channels = 0;
    // The library takes the length as an int, so a larger size is refused before the cast.
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX) ||
        !stbi_info_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &channels)) {
        logError("texture %s: not a picture", source.c_str());
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        logError("texture %s: a picture of %dx%d is refused (at most %d a side)", source.c_str(), w, h, kMaxSide);
        return false;
    }
    path_ = source;
    width_ = w;
    height_ = h;
    // Four channels are RGBA and two are grey with alpha; one or three carry no alpha.
    format_ = channels == 4 || channels == 2 ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    // Old pixels must go, because pixels returns image_ first and would never reach the new bytes.
    image_ = Image();
    const auto* bytes = static_cast<const uint8_t*>(data);
    encoded_ = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + size);
    decodeFailed_ = false;
    premultiplied_ = true;
    ++version_;
    return true;
}

bool Texture2D::initWithImage(const Image& image, PixelFormat format) {
    // A 2x3 image must bring exactly 24 bytes.
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        logError("texture: an image of %dx%d with %zu bytes is not RGBA", image.width, image.height, image.rgba.size());
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    format_ = format;
    image_ = image;
    encoded_.reset();
    ++version_;
    return true;
}

void Texture2D::initEmpty(const std::string& source, int width, int height, PixelFormat format) {
    path_ = source;
    width_ = width;
    height_ = height;
    format_ = format;
    image_ = Image();
    encoded_.reset();
    ++version_;
}

bool Texture2D::updateWithImage(const Image& image) {
    if (image.width != width_ || image.height != height_) {
        logError("texture %s: an update of %dx%d does not fit %dx%d", path_.c_str(), image.width, image.height, width_,
                 height_);
        return false;
    }
    return initWithImage(image, format_);
}

const Image* Texture2D::pixels() {
    if (!image_.empty()) return &image_;
    // decodeFailed_ stays set until initWithEncodedData brings new bytes, so later calls do not
    // try again.
    if (!encoded_ || decodeFailed_) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so three-channel pictures come out with
    // alpha 255.
    stbi_uc* decoded =
        stbi_load_from_memory(encoded_->data(), static_cast<int>(encoded_->size()), &w, &h, &channels, 4);
    if (!decoded || w != width_ || h != height_) {
        logError("texture %s: the picture does not decode (%s); it draws nothing", path_.c_str(),
                 decoded ? "its size changed" : stbi_failure_reason());
        if (decoded) stbi_image_free(decoded);
        decodeFailed_ = true;
        return nullptr;
    }
    image_.width = w;
    image_.height = h;
    image_.rgba.resize(static_cast<size_t>(w) * h * 4);
    std::memcpy(image_.rgba.data(), decoded, image_.rgba.size());
    stbi_image_free(decoded);
    for (size_t i = 0; i < image_.rgba.size(); i += 4) {
        const unsigned a = image_.rgba[i + 3];
        // Adding 127 rounds to the nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain
        // division gives 100. Alpha 255 leaves the channel as it was.
        for (size_t k = 0; k < 3; ++k) image_.rgba[i + k] = static_cast<uint8_t>((image_.rgba[i + k] * a + 127) / 255);
    }
    premultiplied_ = true;
    return &image_;
}

void Texture2D::releaseDecodedPixels() {
    // Only pixels that can be decoded again are dropped.
    if (encoded_) image_ = Image();
}

} // namespace engine
