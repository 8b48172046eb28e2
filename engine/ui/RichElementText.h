/*
 * Stores a piece of text with its font name and size, fixed at creation and read through const
 * getters.
 */
#pragma once
// Text in a TTF file (a name with an extension) or a system font.

#include "engine/ui/RichElement.h"

#include <string>

namespace engine::ui {

class RichElementText : public RichElement {
public:
    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize);

    // The reference points into the element, so it is valid only while the element lives.
    const std::string& getText() const { return text_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }

private:
    // The strings come by value and are moved into the fields, which saves a second copy.
    RichElementText(int tag, const Color3B& color, uint8_t opacity, std::string text, std::string fontName,
                    float fontSize)
        : RichElement(Type::TEXT, tag, color, opacity), text_(std::move(text)), fontName_(std::move(fontName)),
          fontSize_(fontSize) {}

    std::string text_;
    std::string fontName_;
    float fontSize_;
};

} // namespace engine::ui
