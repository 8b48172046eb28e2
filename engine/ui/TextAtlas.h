#pragma once
// Text drawn from a character map: a picture cut into cells of itemWidth x
// itemHeight, the first cell showing `startCharMap` (its first character;
// "0" for digit maps) and the next cells the following characters.

#include "engine/ui/TextBase.h"

namespace engine::ui {

class TextAtlas : public TextBase {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap);
    bool initWithText(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                      const std::string& startCharMap);

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    const std::string& getCharMapFile() const { return charMapFile_; }

private:
    std::string charMapFile_;
};

} // namespace engine::ui
