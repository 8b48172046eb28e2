#pragma once
// Text in a bitmap font (.fnt). A font file that cannot be read is logged and
// the text keeps its previous font.

#include "engine/ui/TextBase.h"

namespace engine::ui {

class TextBMFont : public TextBase {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool initWithText(const std::string& text, const std::string& fntFile);

    // False when the font file cannot be read.
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }

private:
    std::string fntFile_;
};

} // namespace engine::ui
