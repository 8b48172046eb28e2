#include "engine/scene/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create() { return makeAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Scale9Sprite* s = makeAutoreleased<Scale9Sprite>(&Scale9Sprite::initWithFile, file);
    if (s) s->setCapInsets(capInsets);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    Scale9Sprite* s = makeAutoreleased<Scale9Sprite>(&Scale9Sprite::initWithSpriteFrame, frame);
    if (s) s->setCapInsets(capInsets);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logError("scale-9 sprite: no sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Rect Scale9Sprite::getCapInsets() const {
    if (capInsets_.size.width > 0 || capInsets_.size.height > 0) return capInsets_;
    return Rect(originalSize_.width / 3, originalSize_.height / 3, originalSize_.width / 3, originalSize_.height / 3);
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    settingPicture_ = true;
    bool ok = Sprite::initWithTexture(texture, rect, rotated);
    settingPicture_ = false;
    return ok;
}

void Scale9Sprite::setContentSize(const Size& size) {
    if (settingPicture_) {
        originalSize_ = size;
        if (sizeSet_) return;
    } else {
        sizeSet_ = true;
    }
    Sprite::setContentSize(size);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    settingPicture_ = true;
    Sprite::setSpriteFrame(frame);
    settingPicture_ = false;
}

void Scale9Sprite::setTexture(Texture2D* texture) {
    settingPicture_ = true;
    Sprite::setTexture(texture);
    if (texture) setTextureRect(Rect(Vec2(), texture->getContentSize()));
    settingPicture_ = false;
}

} // namespace engine
