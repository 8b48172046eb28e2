#pragma once
// The shared body of the one-picture widgets (ImageView, LoadingBar): a
// nine-slice-capable sprite as the picture, loaded from a file or a sprite
// frame, with the scale-9 switch and cap insets. Turning scale-9 on fixes the
// widget's size where it is.

#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class PictureWidget : public Widget {
public:
    bool init() override;

    void loadTexture(const std::string& picture, TextureResType type = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return file_; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    // Measured on the picture; none set means a third of each side.
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    Scale9Sprite* getRenderer() const { return renderer_; }

protected:
    // The picture changed (loaded is false when it could not be found).
    virtual void onPictureLoaded(bool /*loaded*/) {}
    Size getAutoRenderSize() const override;

private:
    Scale9Sprite* renderer_ = nullptr;
    std::string file_;
    bool scale9_ = false;
    Rect capInsets_;
};

} // namespace engine::ui
