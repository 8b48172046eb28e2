#pragma once
// A text input on a nine-slice background picture, of a fixed size (see
// TextEntry). The text sits at the left edge with a small margin, centred
// vertically.
//
//   auto* box = ui::EditBox::create(Size(460, 100), "c_frame_dark.png", ui::TextureResType::PLIST);
//   box->setFontSize(40);
//   std::string code = box->getText();

#include "engine/ui/TextEntry.h"

namespace engine::ui {

class EditBox : public TextEntry {
public:
    static constexpr float kTextMargin = 8.0f;

    static EditBox* create(const Size& size, const std::string& background,
                           TextureResType type = TextureResType::LOCAL);
    // With a background the caller made (its insets are kept).
    static EditBox* create(const Size& size, Scale9Sprite* background);
    bool initWithSize(const Size& size, Scale9Sprite* background);

    void setText(const std::string& text) { setString(text); }
    const std::string& getText() const { return getString(); }
    void setPlaceholderFontColor(const Color4B& color) { setPlaceHolderColor(color); }
    void setFontColor(const Color4B& color) { setTextColor(color); }
    Scale9Sprite* getBackground() const { return background_; }

protected:
    void onTextShown() override { onSizeChanged(); }
    void onSizeChanged() override;

private:
    Scale9Sprite* background_ = nullptr;
};

} // namespace engine::ui
