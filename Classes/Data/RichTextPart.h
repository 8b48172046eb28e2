#pragma once
// One piece of rich text as QMFieldText::richText (VornTools::string2RichText) cuts it.

#include <string>

#include "engine/base/Color.h"

struct RichTextPart {
    enum Kind { Text = 1, LineBreak = 2 };

    int kind = Text;
    std::string text;
    engine::Color3B color = engine::Color3B::WHITE;

    bool operator==(const RichTextPart&) const = default;
};
