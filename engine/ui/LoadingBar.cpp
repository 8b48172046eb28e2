#include "engine/ui/LoadingBar.h"

#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

namespace engine::ui {

LoadingBar* LoadingBar::create() { return makeAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& picture, TextureResType type, float percent) {
    return makeAutoreleased<LoadingBar>(&LoadingBar::initWithPicture, picture, type, percent);
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    renderer_ = Scale9Sprite::create();
    addChild(renderer_, -1);
    return true;
}

bool LoadingBar::initWithPicture(const std::string& picture, TextureResType type, float percent) {
    if (!init()) return false;
    loadTexture(picture, type);
    setPercent(percent);
    return true;
}

void LoadingBar::loadTexture(const std::string& picture, TextureResType type) {
    if (picture.empty()) return;
    file_ = picture;
    if (loadPicture(renderer_, picture, type)) {
        fullRect_ = renderer_->getTextureRect();
        rotated_ = renderer_->isTextureRectRotated();
    }
    if (scale9_) renderer_->setCapInsets(capInsets_);
    refreshContentSize();
}

void LoadingBar::setPercent(float percent) {
    percent = std::clamp(percent, 0.0f, 100.0f);
    if (percent == percent_) return;
    percent_ = percent;
    onSizeChanged();
}

void LoadingBar::setDirection(Direction direction) {
    if (direction == direction_) return;
    direction_ = direction;
    onSizeChanged();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    if (enabled) ignoreContentAdaptWithSize(false);
    onSizeChanged();
}

void LoadingBar::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    renderer_->setCapInsets(insets);
}

void LoadingBar::onSizeChanged() {
    if (!renderer_) return;
    const Size& size = getContentSize();
    const float shown = percent_ / 100.0f;
    const bool fromLeft = direction_ == Direction::LEFT;
    renderer_->setAnchorPoint(Vec2(fromLeft ? 0.0f : 1.0f, 0.5f));
    renderer_->setPosition(Vec2(fromLeft ? 0.0f : size.width, size.height / 2));
    if (scale9_) {
        renderer_->setContentSize(Size(size.width * shown, size.height));
        renderer_->setScale(1);
        return;
    }
    Rect cut = fullRect_;
    cut.size.width = fullRect_.size.width * shown;
    if (!fromLeft) cut.origin.x += fullRect_.size.width - cut.size.width;
    renderer_->setTextureRect(cut, rotated_, cut.size);
    const Size& full = fullRect_.size;
    if (!isIgnoreContentAdaptWithSize() && full.width > 0 && full.height > 0) {
        renderer_->setScale(size.width / full.width, size.height / full.height);
    } else {
        renderer_->setScale(1);
    }
}

} // namespace engine::ui
