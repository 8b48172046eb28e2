/*
 * Shows a percentage by narrowing the picture from one side. The whole texture rectangle is saved
 * when a picture loads, and onSizeChanged works out each cut from that copy, so successive changes
 * of percent or direction do not add up.
 */
#include "engine/ui/LoadingBar.h"

#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

namespace engine::ui {

LoadingBar* LoadingBar::create() { return makeAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& picture, TextureResType type, float percent) {
    return makeAutoreleased<LoadingBar>(&LoadingBar::initWithPicture, picture, type, percent);
}

bool LoadingBar::initWithPicture(const std::string& picture, TextureResType type, float percent) {
    if (!init()) return false;
    loadTexture(picture, type);
    setPercent(percent);
    return true;
}

void LoadingBar::onPictureLoaded(bool loaded) {
    if (!loaded) return;
    // This also feeds getAutoRenderSize, so the widget's natural size stays that of the whole
    // picture however much is cut.
    fullRect_ = getRenderer()->getTextureRect();
    rotated_ = getRenderer()->isTextureRectRotated();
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

void LoadingBar::onSizeChanged() {
    Scale9Sprite* bar = getRenderer();
    if (!bar) return;
    const Size& size = getContentSize();
    const float shown = percent_ / 100.0f;
    const bool fromLeft = direction_ == Direction::LEFT;
    // Anchored on the edge that stays put, so a change of width shows at the other end.
    bar->setAnchorPoint(Vec2(fromLeft ? 0.0f : 1.0f, 0.5f));
    bar->setPosition(Vec2(fromLeft ? 0.0f : size.width, size.height / 2));
    if (isScale9Enabled()) {
        bar->setContentSize(Size(size.width * shown, size.height));
        bar->setScale(1);
        return;
    }
    Rect cut = fullRect_;
    cut.size.width = fullRect_.size.width * shown;
    // A frame stored turned a quarter clockwise on its page has the picture's
    // x axis running down the page, so its right part lies further along y.
    const float skipped = fullRect_.size.width - cut.size.width;
    // A picture 200 wide at x = 50, shown at 25 percent from the right, keeps 50 and skips 150, so
    // the cut starts at x = 200.
    if (!fromLeft) (rotated_ ? cut.origin.y : cut.origin.x) += skipped;
    bar->setTextureRect(cut, rotated_, cut.size);
    const Size& full = fullRect_.size;
    // The scale comes from the whole picture, not the cut: a widget 400 wide over a picture 200
    // wide scales by 2, so a 50-wide cut covers 100. Empty pictures are kept out of the division.
    if (!isIgnoreContentAdaptWithSize() && full.width > 0 && full.height > 0) {
        bar->setScale(size.width / full.width, size.height / full.height);
    } else {
        bar->setScale(1);
    }
}

} // namespace engine::ui
