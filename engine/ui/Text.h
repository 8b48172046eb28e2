#pragma once
// A line (or block) of TTF or system-font text. The font is a TTF file when
// its name has an extension, else a system font name. With a set size (or a
// text area size) the text wraps inside that rectangle.

#include "engine/scene/Label.h"
#include "engine/ui/TextBase.h"

namespace engine::ui {

class Text : public TextBase {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& font, float fontSize);
    bool initWithText(const std::string& text, const std::string& font, float fontSize);

    void setFontName(const std::string& font);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    // Fixes the size and wraps the text inside it.
    void setTextAreaSize(const Size& size) { setContentSize(size); }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void enableOutline(const Color4B& color, int size = 1);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2), int blur = 0);
    void enableGlow(const Color4B& color);
    void disableEffect();

    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    void onSizeChanged() override;
};

} // namespace engine::ui
