/*
 * Switches the inherited label to a bitmap font and re-measures the widget after each successful
 * change.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"

namespace engine::ui {

TextBMFont* TextBMFont::create() { return makeAutoreleased<TextBMFont>(); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    return makeAutoreleased<TextBMFont>(&TextBMFont::initWithText, text, fntFile);
}

bool TextBMFont::initWithText(const std::string& text, const std::string& fntFile) {
    if (!init()) return false;
    setFntFile(fntFile);
    setString(text);
    return true;
}

bool TextBMFont::setFntFile(const std::string& fntFile) {
    // On failure this returns before fntFile_ is stored, so getFntFile still names the last font
    // that loaded.
    if (!getLabel()->setBMFontFilePath(fntFile)) {
        logError("text: cannot read the bitmap font \"%s\"", fntFile.c_str());
        return false;
    }
    fntFile_ = fntFile;
    refreshContentSize();
    return true;
}

} // namespace engine::ui
