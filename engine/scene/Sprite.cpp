/*
 * Shows a rectangle of a texture as one quad. The create functions lead through an init method to
 * setTextureRect, which stores the rectangle and sets the content size; for a trimmed sprite frame
 * that is the untrimmed size. When drawing, fillQuad places the rectangle inside the content and
 * asks textureCoordAt for matching texture coordinates, and makeCommand adds texture and blend
 * mode. texture_, frame_, rect_ and rotated_ describe one picture together, so they have to change
 * together.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) { return makeAutoreleased<Sprite>(&Sprite::initWithFile, file); }

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeAutoreleased<Sprite>(&Sprite::initWithTexture, texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeAutoreleased<Sprite>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logError("sprite: no sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

// A sprite without a picture is valid: no texture, an empty rectangle and zero content size.
bool Sprite::init() { return initWithTexture(nullptr, Rect(), false); }

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    texture_ = texture;
    frame_ = nullptr;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // Has to follow initWithTexture, which clears frame_ and sizes the content to the trimmed
    // rectangle; this call stores the frame and applies its original size.
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    // The old frame's trim offset would misplace the new picture.
    frame_ = nullptr;
    // A rectangle already set is kept, so swapping in a texture with the same layout shows the
    // same region.
    if (texture && rect_.size.width <= 0 && rect_.size.height <= 0) {
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    }
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    setTexture(texture);
    // Unlike the pointer overload, loading by file name resets the rectangle to the whole texture.
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the current picture as it is.
    if (!frame) return;
    texture_ = frame->getTexture();
    frame_ = frame;
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        logError("sprite: no sprite frame \"%s\"", frameName.c_str());
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    const bool hasUntrimmed = untrimmedSize.width > 0 || untrimmedSize.height > 0;
    // setContentSize is virtual, and Scale9Sprite overrides it to record the picture's size and
    // keep a size set by the caller.
    setContentSize(hasUntrimmed ? untrimmedSize : rect.size);
}

// Takes fractions of the shown rectangle counted from its bottom left; texture rows count from the
// top, so fy is inverted. Scale9Sprite and ProgressTimer use it for points inside the picture too.
Vec2 Sprite::textureCoordAt(float fx, float fy) const {
    // With no pixel size to divide by, the fractions map onto the full 0 to 1 range and flips are
    // ignored.
    if (!texture_ || texture_->isEmpty()) return Vec2(fx, 1.0f - fy);
    if (flippedX_) fx = 1.0f - fx;
    if (flippedY_) fy = 1.0f - fy;
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    const float x = rect_.origin.x, y = rect_.origin.y, w = rect_.size.width, h = rect_.size.height;
    // In a 256x128 texture with rectangle origin (32,16) and size 64x32, the bottom left gives
    // (32/256, 48/128) = (0.125, 0.375). If rotated, width and height still mean the upright
    // picture, so the region is 32 wide and 64 high, and the bottom right gives (32/256, 80/128) =
    // (0.125, 0.625).
    if (!rotated_) return Vec2((x + fx * w) / tw, (y + (1.0f - fy) * h) / th);
    // Stored turned a quarter clockwise: the picture's left edge runs along
    // the page region's top, its bottom along the region's left.
    return Vec2((x + fy * h) / tw, (y + fx * w) / th);
}

Color4B Sprite::vertexColorShown() const {
    // The last argument is true when the source factor is one, as is usual for premultiplied
    // alpha.
    return vertexColor(getDisplayedColor(), getDisplayedOpacity(), blend_.src == BlendFunc::kOne);
}

void Sprite::fillQuad(const AffineTransform& transform, Vertex out[4]) const {
    const Size& content = getContentSize();
    const Size shown = rect_.size.width > 0 || rect_.size.height > 0 ? rect_.size : content;
    Vec2 offset = frame_ ? frame_->getOffset() : Vec2();
    // A flip mirrors the whole untrimmed picture, so the trim offset changes side as well.
    if (flippedX_) offset.x = -offset.x;
    if (flippedY_) offset.y = -offset.y;
    // The offset is measured between centres. Content 100x80, a trimmed 60x40 and offset (5,-10)
    // give x0 = 5 + 20 = 25 and y0 = -10 + 20 = 10; flipped in x, x0 is 15.
    const float x0 = offset.x + (content.width - shown.width) / 2;
    const float y0 = offset.y + (content.height - shown.height) / 2;
    const float x1 = x0 + shown.width, y1 = y0 + shown.height;
    const Color4B c = vertexColorShown();
    // Corners and fractions must keep the same order, anticlockwise from the bottom left, because
    // kQuadIndices refers to them by position.
    const Vec2 corners[4] = {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
    const float fractions[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 uv = textureCoordAt(fractions[i][0], fractions[i][1]);
        out[i] = Vertex{transform.apply(corners[i]), uv.x, uv.y, c};
    }
}

DrawCommand Sprite::makeCommand(const AffineTransform& transform) const {
    // The command's rectangle is the full content, even when a trimmed frame covers less. drawKind
    // is virtual, so a subclass can label its own commands.
    DrawCommand cmd = makeDrawCommand(*this, drawKind(), transform, Rect(Vec2(), getContentSize()));
    if (texture_) {
        cmd.texture = texture_->getPath();
        cmd.picture = texture_;
    }
    cmd.blend = blend_;
    return cmd;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer) return;
    Vertex v[4];
    fillQuad(transform, v);
    renderer->submit(makeCommand(transform), v, kQuadIndices);
}

} // namespace engine
