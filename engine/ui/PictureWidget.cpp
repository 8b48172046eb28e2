/*
 * Creates one sprite as a child and loads pictures into it, leaving the fitting to the subclass
 * through onSizeChanged.
 */
#include "engine/ui/PictureWidget.h"

#include "engine/scene/Scale9Sprite.h"

namespace engine::ui {

bool PictureWidget::init() {
    if (!Widget::init()) return false;
    renderer_ = Scale9Sprite::create();
    addChild(renderer_, -1);
    return true;
}

void PictureWidget::loadTexture(const std::string& picture, TextureResType type) {
    if (picture.empty()) return;
    file_ = picture;
    const bool loaded = loadPicture(renderer_, picture, type);
    // Insets are measured on the picture, so they are set again after a new one loads.
    if (scale9_) renderer_->setCapInsets(capInsets_);
    // Runs before the size refresh because LoadingBar's getAutoRenderSize returns the rectangle it
    // saves in this hook.
    onPictureLoaded(loaded);
    refreshContentSize();
}

Size PictureWidget::getAutoRenderSize() const { return renderer_->getOriginalSize(); }

void PictureWidget::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    if (enabled) ignoreContentAdaptWithSize(false);
    onSizeChanged();
}

void PictureWidget::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    renderer_->setCapInsets(insets);
}

} // namespace engine::ui
