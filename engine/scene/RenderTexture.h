#pragma once
// An off-screen picture that nodes are drawn into. begin() makes it the
// renderer's target, end() gives the target back; visit a node in between to
// draw it in. With auto draw on, its own children are drawn into it every
// frame (and it clears first when asked to). Its sprite shows the texture.
//
// With the recording renderer the pixels read back are the clear colour:
// sizes, calls and what was drawn into the texture (the renderer's per-target
// record) are real, the image content is not. With the GPU renderer the
// texture is a framebuffer and newImage reads its real pixels.

#include "engine/base/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888,
                                 bool depthStencil = false);
    ~RenderTexture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    bool hasDepthStencil() const { return depthStencil_; }
    // The renderer target id drawing goes to between begin and end.
    int getTargetId() const { return target_; }
    Sprite* getSprite() const { return sprite_; }
    Texture2D* getTexture() const { return texture_.get(); }

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);
    const Color4F& getClearColor() const { return clearColor_; }
    void setClearColor(const Color4F& c) { clearColor_ = c; }
    void setAutoClear(bool on) { autoClear_ = on; }
    void setAutoDraw(bool on) { autoDraw_ = on; }
    bool isAutoDraw() const { return autoDraw_; }

    // The picture as RGBA rows from the top.
    Image newImage() const;

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;
    // This texture as a renderer's drawing target.
    RenderTarget renderTarget() const;

private:
    bool initWithSize(int width, int height, Texture2D::PixelFormat format, bool depthStencil);

    int width_ = 0, height_ = 0;
    bool depthStencil_ = false;
    int target_ = 0;
    RefPtr<Texture2D> texture_;
    Sprite* sprite_ = nullptr; // retained
    Color4F clearColor_{0, 0, 0, 0};
    bool autoClear_ = false;
    bool autoDraw_ = false;
    bool begun_ = false;
};

} // namespace engine
