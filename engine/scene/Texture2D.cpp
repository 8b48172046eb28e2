/*
 * Fills a texture in one of three ways: from an encoded picture, of which only the size and
 * channel count are read here; from RGBA pixels, which are copied; or as an empty one with a given
 * size. A failed call returns false before any field is changed.
 */
#include "engine/scene/Texture2D.h"

#include "engine/base/Log.h"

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

namespace engine {

bool Texture2D::initWithEncodedData(const std::string& source, const void* data, size_t size) {
    int w = 0, h = 0, channels = 0;
    if (!data || size == 0 ||
        !stbi_info_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h, &channels)) {
        logError("texture %s: not a picture", source.c_str());
        return false;
    }
    path_ = source;
    width_ = w;
    height_ = h;
    // Two channels are grey with alpha and four are RGBA; one or three carry no alpha.
    format_ = channels == 4 || channels == 2 ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    image_ = Image();
    return true;
}

bool Texture2D::initWithImage(const Image& image, PixelFormat format) {
    // Four bytes a pixel whatever the format: 2x3 needs 24 bytes. The cast makes the product a
    // size_t instead of an int.
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        logError("texture: an image of %dx%d with %zu bytes is not RGBA", image.width, image.height, image.rgba.size());
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    format_ = format;
    image_ = image;
    return true;
}

void Texture2D::initEmpty(const std::string& source, int width, int height, PixelFormat format) {
    path_ = source;
    width_ = width;
    height_ = height;
    format_ = format;
    image_ = Image();
}

bool Texture2D::updateWithImage(const Image& image) {
    if (image.width != width_ || image.height != height_) {
        logError("texture %s: an update of %dx%d does not fit %dx%d", path_.c_str(), image.width, image.height, width_,
                 height_);
        return false;
    }
    // Passing format_ back keeps the format chosen earlier; only the pixels change.
    return initWithImage(image, format_);
}

} // namespace engine
