#pragma once
// A picture as the renderer sees it. Headless, a texture is its size, its
// source and (for textures made from an Image) its pixels; pictures loaded
// from files are not decoded, only their header is read for the size.
// One design unit is one pixel.

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/scene/Image.h"

#include <string>

namespace engine {

class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, A8, Default = RGBA8888 };

    Texture2D() = default;

    // Reads the picture's header from encoded bytes (PNG, JPEG, ...); false when it is not a picture.
    bool initWithEncodedData(const std::string& source, const void* data, size_t size);
    bool initWithImage(const Image& image, PixelFormat format = PixelFormat::Default);
    // A texture of a size with no pixels (render textures).
    void initEmpty(const std::string& source, int width, int height, PixelFormat format);
    // Re-uploads pixels (a render texture's refresh, a blurred copy).
    bool updateWithImage(const Image& image);

    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    PixelFormat getPixelFormat() const { return format_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    // The pixels when the texture was made from an Image; empty otherwise.
    const Image& getImage() const { return image_; }

    void setAntiAliasTexParameters() { smooth_ = true; }
    void setAliasTexParameters() { smooth_ = false; }
    bool isSmooth() const { return smooth_; }

private:
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Default;
    Image image_;
    bool smooth_ = true;
};

} // namespace engine
