#pragma once
// The text forms the tables' fields take (lists cut by delimiters, reward lists
// in JSON, rich text markup, "#RRGGBB" colours), read here once for the tables
// and for VornTools, whose string helpers forward to these.

#include <string>
#include <vector>

#include "Classes/Data/Reward.h"
#include "Classes/Data/RichTextPart.h"
#include "engine/base/Color.h"

class QMFieldText {
public:
    // The non-empty pieces between any of the delimiter characters.
    static std::vector<std::string> split(const std::string& text, const std::string& delimiters);
    // Hexadecimal digits (either case) to their value; other characters count as 0.
    static int hexToInt(const std::string& text);
    // "#RRGGBB"; components the text is too short for read 0.
    static engine::Color3B color3B(const std::string& text);
    // Plain runs, "{RRGGBB|text}" coloured runs and "{hh}" line breaks.
    static std::vector<RichTextPart> richText(const std::string& text);
    // A JSON array of {mainType, subType, count}; empty (logged) when it is not one.
    static std::vector<Reward> rewards(const std::string& json);
    // One {mainType, subType, count}; main type 1 with zeros when unreadable.
    static Reward reward(const std::string& json);
};
