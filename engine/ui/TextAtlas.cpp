/*
 * Shows text from a character map by swapping the system-font label made in init for a
 * character-map label, then setting the string on it.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/scene/Label.h"

namespace engine::ui {

TextAtlas* TextAtlas::create() { return makeAutoreleased<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap) {
    return makeAutoreleased<TextAtlas>(&TextAtlas::initWithText, text, charMapFile, itemWidth, itemHeight,
                                       startCharMap);
}

bool TextAtlas::initWithText(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap) {
    if (!init()) return false;
    setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            const std::string& startCharMap) {
    charMapFile_ = charMapFile;
    // An empty startCharMap means the map starts at '0', code 48. The cast keeps a byte above 127
    // positive where char is signed: 0xE9 becomes 233, not -23.
    const int first = startCharMap.empty() ? '0' : static_cast<unsigned char>(startCharMap[0]);
    // The label must be swapped before setString, which writes to the current label.
    replaceLabel(Label::createWithCharMap(charMapFile, itemWidth, itemHeight, first));
    setString(text);
}

} // namespace engine::ui
