/*
 * Adds font, colour, alignment and effect control to the label that TextBase owns. Changes to the
 * font or its size re-measure the widget through refreshContentSize. The label's dimensions follow
 * the sizing mode: cleared while the widget adapts to its text, equal to the content size once
 * that is fixed.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

Text* Text::create() { return makeAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
    return makeAutoreleased<Text>(&Text::initWithText, text, font, fontSize);
}

bool Text::initWithText(const std::string& text, const std::string& font, float fontSize) {
    if (!init()) return false;
    setFontName(font);
    setFontSize(fontSize);
    setString(text);
    return true;
}

void Text::setFontName(const std::string& font) {
    getLabel()->setFontFile(font);
    refreshContentSize();
}

const std::string& Text::getFontName() const { return getLabel()->getFontFile(); }

void Text::setFontSize(float size) {
    getLabel()->setFontSize(size);
    refreshContentSize();
}

float Text::getFontSize() const { return getLabel()->getFontSize(); }
void Text::setTextColor(const Color4B& color) { getLabel()->setTextColor(color); }
const Color4B& Text::getTextColor() const { return getLabel()->getTextColor(); }

// The label takes both alignments in one call, so the vertical one is read back and passed
// unchanged.
void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    getLabel()->setAlignment(alignment, getLabel()->getVerticalAlignment());
}

TextHAlignment Text::getTextHorizontalAlignment() const { return getLabel()->getHorizontalAlignment(); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    getLabel()->setAlignment(getLabel()->getHorizontalAlignment(), alignment);
}

TextVAlignment Text::getTextVerticalAlignment() const { return getLabel()->getVerticalAlignment(); }

void Text::enableOutline(const Color4B& color, int size) { getLabel()->enableOutline(color, size); }

void Text::enableShadow(const Color4B& color, const Size& offset, int blur) {
    getLabel()->enableShadow(color, offset, blur);
}

void Text::enableGlow(const Color4B& color) { getLabel()->enableGlow(color); }
void Text::disableEffect() { getLabel()->disableEffect(); }

// The label's box is cleared before the base class measures it, so the new size comes from the
// text and not from an earlier fixed size.
void Text::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore && getLabel()) getLabel()->setDimensions(0, 0);
    TextBase::ignoreContentAdaptWithSize(ignore);
}

// With a fixed size of 200 x 50 the label gets dimensions 200 x 50 and the base class then centres
// it at (100, 25). While the size adapts, the dimensions are left alone. The label is null until
// TextBase::init has made it.
void Text::onSizeChanged() {
    if (!getLabel()) return;
    if (!isIgnoreContentAdaptWithSize()) {
        const Size& size = getContentSize();
        if (getLabel()->getDimensions() != size) getLabel()->setDimensions(size.width, size.height);
    }
    TextBase::onSizeChanged();
}

} // namespace engine::ui
