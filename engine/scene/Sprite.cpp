#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/NodeDrawing.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace engine {

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha};
const BlendFunc BlendFunc::ADDITIVE{BlendFunc::kSrcAlpha, BlendFunc::kOne};
const BlendFunc BlendFunc::DISABLE{BlendFunc::kOne, BlendFunc::kZero};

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
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    frame_ = nullptr;
    if (texture && rect_.size.width <= 0 && rect_.size.height <= 0) {
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    }
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    setTexture(texture);
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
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
    setContentSize(hasUntrimmed ? untrimmedSize : rect.size);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer) return;
    DrawCommand cmd = makeDrawCommand(*this, drawKind(), transform, Rect(Vec2(), getContentSize()));
    cmd.texture = texture_ ? texture_->getPath() : "";
    renderer->submit(std::move(cmd));
}

} // namespace engine
