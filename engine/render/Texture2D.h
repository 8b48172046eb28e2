#pragma once
// A picture as the renderer sees it: its size, its source and its pixels.
//
// Pictures loaded from files keep their encoded bytes and read only the
// header at load time (sizes are bounded, so no hostile header makes the
// engine allocate); the pixels are decoded when a renderer first needs them
// (the recording renderer never does), with the alpha premultiplied. A
// picture that fails to decode has no pixels, draws nothing and is logged
// once. Textures made from an Image hold those pixels as they are.
//
// One design unit is one pixel. Every change of pixels bumps the version, so
// a GPU renderer knows when to upload again.

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, A8, Default = RGBA8888 };
    // The largest side a picture may have.
    static constexpr int kMaxSide = 8192;

    Texture2D() = default;
    ~Texture2D() override;

    // Reads the picture's header from encoded bytes (PNG, JPEG, ...); false
    // when it is not a picture or a side is out of bounds.
    bool initWithEncodedData(const std::string& source, const void* data, size_t size);
    bool initWithImage(const Image& image, PixelFormat format = PixelFormat::Default);
    // A texture of a size with no pixels (render textures).
    void initEmpty(const std::string& source, int width, int height, PixelFormat format);
    // Replaces the pixels (a render texture's refresh, a blurred copy).
    bool updateWithImage(const Image& image);
    // The pixels of a texture made from an Image, to change in place (a glyph
    // page); call pixelsChanged afterwards so renderers upload them again.
    Image& editablePixels() { return image_; }
    void pixelsChanged() { ++version_; }

    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    PixelFormat getPixelFormat() const { return format_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    // The pixels when the texture was made from an Image; empty otherwise.
    const Image& getImage() const { return image_; }
    // The pixels to upload: the Image, or the decoded picture (premultiplied).
    // Null when there are none (an empty texture, a picture that failed).
    const Image* pixels();
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool on) { premultiplied_ = on; }
    // Picture bytes are let go once uploaded; a renderer made again later
    // decodes them again, so they stay unless this is called.
    void releaseDecodedPixels();
    unsigned getVersion() const { return version_; }

    void setAntiAliasTexParameters() { smooth_ = true; }
    void setAliasTexParameters() { smooth_ = false; }
    bool isSmooth() const { return smooth_; }

private:
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Default;
    Image image_;
    std::shared_ptr<const std::vector<uint8_t>> encoded_;
    bool decodeFailed_ = false;
    bool premultiplied_ = true;
    bool smooth_ = true;
    unsigned version_ = 1;
};

} // namespace engine
