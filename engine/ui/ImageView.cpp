/*
 * Loads a picture through the inherited loader and refits the sprite on each size notification,
 * choosing the stretch by the scale-9 switch and by whether the size is fixed.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageView* ImageView::create() { return makeAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& picture, TextureResType type) {
    return makeAutoreleased<ImageView>(&ImageView::initWithPicture, picture, type);
}

bool ImageView::initWithPicture(const std::string& picture, TextureResType type) {
    if (!init()) return false;
    loadTexture(picture, type);
    return true;
}

void ImageView::onSizeChanged() {
    // The renderer is null until PictureWidget::init has made it.
    if (getRenderer()) fitPicture(getRenderer(), getContentSize(), isScale9Enabled(), !isIgnoreContentAdaptWithSize());
}

} // namespace engine::ui
