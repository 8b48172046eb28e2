#pragma once
// A picture as a widget: a file or a sprite frame. Its size is the picture's
// until a size is set (or scale-9 is on); then the picture is stretched to it,
// in nine slices with scale-9 (cap insets measured on the picture; none set
// means a third of each side), by a plain scale without. Touch is off at
// creation; an image view made touch-enabled takes the touches on it (a
// dialog frame that must not pass taps to the dim layer behind it).

#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool initWithPicture(const std::string& picture, TextureResType type);

    void loadTexture(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return file_; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    Scale9Sprite* getRenderer() const { return renderer_; }

protected:
    void onSizeChanged() override;
    Size getAutoRenderSize() const override;

private:
    Scale9Sprite* renderer_ = nullptr;
    std::string file_;
    bool scale9_ = false;
    Rect capInsets_;
};

} // namespace engine::ui
