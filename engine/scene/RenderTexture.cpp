/*
 * Owns a texture with a renderer target id and a sprite that shows it. Drawing is redirected by
 * pushing the target on the renderer and popping it afterwards, so each push here has its matching
 * pop: begin with end, and a pair inside both clear and visit. The last clear colour is
 * remembered, because automatic clearing and the fallback in newImage use it.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Ids start at 1, which leaves 0 to mean that no target was assigned; the destructor relies on
// this.
int nextTargetId() {
    static int next = 1;
    return next++;
}

// Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format, bool depthStencil) {
    return makeAutoreleased<RenderTexture>(&RenderTexture::initWithSize, width, height, format, depthStencil);
}

RenderTexture::~RenderTexture() {
    // Both members are still unset if initWithSize stopped early, hence the two checks.
    if (sprite_) sprite_->release();
    if (target_) GpuResources::targetDestroyed(target_);
}

RenderTarget RenderTexture::renderTarget() const {
    return RenderTarget{
        .id = target_, .width = width_, .height = height_, .depthStencil = depthStencil_, .texture = texture_.get()};
}

bool RenderTexture::initWithSize(int width, int height, Texture2D::PixelFormat format, bool depthStencil) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        logError("render texture: a size of %dx%d is refused", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    depthStencil_ = depthStencil;
    target_ = nextTargetId();
    texture_ = RefPtr<Texture2D>::adopt(new Texture2D());
    texture_->initEmpty("RenderTexture#" + std::to_string(target_), width, height, format);
    sprite_ = Sprite::createWithTexture(texture_.get());
    // The factory returns an autoreleased sprite and sprite_ is a raw pointer, so this reference
    // keeps it alive until the destructor releases it.
    sprite_->retain();
    sprite_->setFlippedY(true);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void RenderTexture::begin() {
    // Calls do not nest: a second begin pushes nothing, so a single end restores the previous
    // target.
    if (begun_) {
        logWarning("render texture %d: begin while already begun", target_);
        return;
    }
    begun_ = true;
    if (Renderer* r = Director::getInstance()->getRenderer()) r->pushTarget(renderTarget());
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    if (!begun_) {
        logWarning("render texture %d: end without begin", target_);
        return;
    }
    begun_ = false;
    if (Renderer* r = Director::getInstance()->getRenderer()) r->popTarget();
}

// Works inside or outside begin and end, since it pushes and pops the target itself.
void RenderTexture::clear(float r, float g, float b, float a) {
    clearColor_ = Color4F(r, g, b, a);
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        // A GPU renderer needs the target to exist before it can clear it.
        renderer->pushTarget(renderTarget());
        renderer->clearTarget(target_, clearColor_);
        renderer->popTarget();
    }
}

Image RenderTexture::newImage() const {
    Image img;
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        // Without a renderer, or when it can't supply pixels, the image is filled with the clear
        // colour: (1, 0.5, 0, 1) gives the bytes 255, 128, 0, 255.
        if (renderer->readPixels(target_, img)) return img;
    }
    img.width = width_;
    img.height = height_;
    img.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    const uint8_t px[4] = {channel(clearColor_.r), channel(clearColor_.g), channel(clearColor_.b),
                           channel(clearColor_.a)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) std::copy(px, px + 4, img.rgba.begin() + static_cast<long>(i));
    return img;
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    const AffineTransform mine = getNodeToParentTransform().concat(parentTransform);
    // Children are drawn only into the texture, never straight to the screen; with auto draw off
    // they are not visited here at all.
    if (autoDraw_ && renderer) {
        renderer->pushTarget(renderTarget());
        if (autoClear_) renderer->clearTarget(target_, clearColor_);
        for (Node* child : getChildren()) {
            // The identity transform places children in the texture's own space, unaffected by
            // where this node stands. The sprite is skipped because it shows the very texture
            // being drawn into.
            if (child != sprite_) child->visit(renderer, AffineTransform::IDENTITY);
        }
        renderer->popTarget();
    }
    // What shows on screen is the texture's sprite, in this node's place.
    sprite_->visit(renderer, mine);
}

} // namespace engine
