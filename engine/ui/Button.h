#pragma once
// A pressable picture with an optional title.
//
//   auto* ok = ui::Button::create("btn_ok.png", "btn_ok_down.png", "", ui::TextureResType::PLIST);
//   ok->setTitleText("确定");
//   ok->addClickEventListener([this](Ref*) { confirm(); });
//
// Pictures: normal, pressed and disabled, each a file or a sprite-frame name
// (empty: none). The button shows the disabled picture while it is disabled
// or not bright, the pressed one while a finger is down on it, else the
// normal one; a missing picture falls back to the normal one. Its size is the
// normal picture's until a size is set (or scale-9 is on), then the pictures
// are stretched to it (nine-slice with scale-9, a plain scale without).
// The title is a label centred on the button, above the pictures.
//
// Touch is on at creation.

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
class Scale9Sprite;
} // namespace engine

namespace engine::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool initWithPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return files_[0]; }
    const std::string& getPressedFile() const { return files_[1]; }
    const std::string& getDisabledFile() const { return files_[2]; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }

    // The pressed look also zooms the button's parts by the zoom scale
    // (1.1 at creation) when the pressed action is on (off at creation).
    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    // A TTF file, or a system font name.
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const;
    Label* getTitleRenderer() const { return title_; }

    // Which picture shows now: 0 normal, 1 pressed, 2 disabled.
    int getShownPicture() const { return shown_; }
    Scale9Sprite* getRendererNormal() const { return pictures_[0]; }
    Scale9Sprite* getRendererClicked() const { return pictures_[1]; }
    Scale9Sprite* getRendererDisabled() const { return pictures_[2]; }

protected:
    void onPressStateChanged() override { updateLook(); }
    void onStateLookChanged() override { updateLook(); }
    void onSizeChanged() override;
    Size getAutoRenderSize() const override;

private:
    void loadPictureAt(int index, const std::string& name, TextureResType type);
    void updateLook();

    Scale9Sprite* pictures_[3] = {nullptr, nullptr, nullptr};
    std::string files_[3];
    bool loaded_[3] = {false, false, false};
    Label* title_ = nullptr;
    bool scale9_ = false;
    Rect capInsets_;
    bool pressedAction_ = false;
    float zoomScale_ = 1.1f;
    int shown_ = 0;
    float zoom_ = 1.0f;
    Color3B titleColor_ = Color3B::WHITE;
};

} // namespace engine::ui
