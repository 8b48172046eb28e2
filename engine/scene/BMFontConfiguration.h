#pragma once
// A bitmap font description in the text form of the .fnt format: the line
// height, the base line, the page pictures and each character's place and
// advance. Cached by file; a malformed or missing file is logged and null.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct BMFontChar {
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

class BMFontConfiguration {
public:
    static std::shared_ptr<const BMFontConfiguration> load(const std::string& fntFile);
    static std::shared_ptr<const BMFontConfiguration> parse(const std::string& text, const std::string& where);
    static void purgeCache();

    int lineHeight = 0;
    int base = 0;
    int fontSize = 0;
    std::vector<std::string> pages; // picture paths, relative to the .fnt's folder as written
    std::map<char32_t, BMFontChar> chars;

    // Advance of a character; one without an entry advances by nothing.
    int advance(char32_t c) const;
};

} // namespace engine
