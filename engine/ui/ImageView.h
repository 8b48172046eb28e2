#pragma once
// A picture as a widget: a file or a sprite frame. Its size is the picture's
// until a size is set (or scale-9 is on); then the picture is stretched to it,
// in nine slices with scale-9, by a plain scale without. Touch is off at
// creation; an image view made touch-enabled takes the touches on it (a
// dialog frame that must not pass taps to the dim layer behind it).

#include "engine/ui/PictureWidget.h"

namespace engine::ui {

class ImageView : public PictureWidget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    bool initWithPicture(const std::string& picture, TextureResType type);

protected:
    void onSizeChanged() override;
};

} // namespace engine::ui
