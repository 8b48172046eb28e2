/*
 * Makes an autoreleased line-break element; a caller that keeps it must retain it.
 */
#include "engine/ui/RichElementNewLine.h"

namespace engine::ui {

RichElementNewLine* RichElementNewLine::create(int tag, const Color3B& color, uint8_t opacity) {
    auto* element = new RichElementNewLine(tag, color, opacity);
    element->autorelease();
    return element;
}

} // namespace engine::ui
