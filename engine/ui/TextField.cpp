/*
 * Sizes a text input by its label. Each refill of the label calls refreshContentSize, which takes
 * over the label's size while the widget adapts and then centres the label through onSizeChanged:
 * a label of 80 x 20 sits at (40, 10).
 */
#include "engine/ui/TextField.h"

#include "engine/scene/Label.h"

namespace engine::ui {

TextField* TextField::create() { return makeAutoreleased<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& font, float fontSize) {
    return makeAutoreleased<TextField>(&TextField::initWithPlaceHolder, placeholder, font, fontSize);
}

bool TextField::initWithPlaceHolder(const std::string& placeholder, const std::string& font, float fontSize) {
    if (!init()) return false;
    setFontName(font);
    setFontSize(fontSize);
    setPlaceHolder(placeholder);
    return true;
}

Size TextField::getAutoRenderSize() const { return getLabel() ? getLabel()->getContentSize() : Size(); }

void TextField::onSizeChanged() {
    if (!getLabel()) return;
    const Size& size = getContentSize();
    getLabel()->setPosition(Vec2(size.width / 2, size.height / 2));
}

} // namespace engine::ui
