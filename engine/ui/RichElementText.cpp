/*
 * Creates text elements on the heap and hands them back already autoreleased.
 */
#include "engine/ui/RichElementText.h"

namespace engine::ui {

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                         const std::string& fontName, float fontSize) {
    auto* element = new RichElementText(tag, color, opacity, text, fontName, fontSize);
    // The caller owns no reference; a RichText holds its elements through RefPtr.
    element->autorelease();
    return element;
}

} // namespace engine::ui
