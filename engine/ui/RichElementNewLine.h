/*
 * A marker without data of its own: its type is what matters, and the other values just go to the
 * base.
 */
#pragma once
// Ends the current line.

#include "engine/ui/RichElement.h"

namespace engine::ui {

class RichElementNewLine : public RichElement {
public:
    static RichElementNewLine* create(int tag, const Color3B& color = Color3B::WHITE, uint8_t opacity = 255);

private:
    RichElementNewLine(int tag, const Color3B& color, uint8_t opacity)
        : RichElement(Type::NEWLINE, tag, color, opacity) {}
};

} // namespace engine::ui
