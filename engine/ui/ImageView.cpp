#include "engine/ui/ImageView.h"

#include "engine/scene/Scale9Sprite.h"

namespace engine::ui {

ImageView* ImageView::create() { return makeAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& picture, TextureResType type) {
    return makeAutoreleased<ImageView>(&ImageView::initWithPicture, picture, type);
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    renderer_ = Scale9Sprite::create();
    addChild(renderer_, -1);
    return true;
}

bool ImageView::initWithPicture(const std::string& picture, TextureResType type) {
    if (!init()) return false;
    loadTexture(picture, type);
    return true;
}

void ImageView::loadTexture(const std::string& picture, TextureResType type) {
    if (picture.empty()) return;
    file_ = picture;
    loadPicture(renderer_, picture, type);
    if (scale9_) renderer_->setCapInsets(capInsets_);
    refreshContentSize();
}

Size ImageView::getAutoRenderSize() const { return renderer_->getOriginalSize(); }

void ImageView::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    if (enabled) ignoreContentAdaptWithSize(false);
    onSizeChanged();
}

void ImageView::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    renderer_->setCapInsets(insets);
}

void ImageView::onSizeChanged() {
    fitPicture(renderer_, getContentSize(), scale9_, !isIgnoreContentAdaptWithSize());
}

} // namespace engine::ui
