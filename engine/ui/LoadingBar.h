#pragma once
// A bar that shows a percentage by cutting its picture: from the left edge
// (LEFT, the default) or from the right edge (RIGHT). The percent is a float
// clamped to 0..100. Without scale-9 the picture's texture rectangle is cut
// (the bar's size is the picture's unless set); with scale-9 the picture is
// stretched to the shown part of the bar's size.

#include "engine/ui/PictureWidget.h"

namespace engine::ui {

class LoadingBar : public PictureWidget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& picture, TextureResType type = TextureResType::LOCAL,
                              float percent = 0.0f);
    bool initWithPicture(const std::string& picture, TextureResType type, float percent);

    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

protected:
    void onPictureLoaded(bool loaded) override;
    void onSizeChanged() override;
    Size getAutoRenderSize() const override { return fullRect_.size; }

private:
    Rect fullRect_;
    bool rotated_ = false;
    float percent_ = 0.0f;
    Direction direction_ = Direction::LEFT;
};

} // namespace engine::ui
