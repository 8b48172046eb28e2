/*
 * Wraps a child label and takes over its size, so the touch area follows the text each time
 * setString changes it. Disabling swaps the label's colour and remembers the previous one for
 * enabling again.
 */
#include "engine/ui/MenuItemLabel.h"

#include "engine/scene/Label.h"

namespace engine::ui {

MenuItemLabel* MenuItemLabel::create(Label* label, Callback callback) {
    return makeAutoreleased<MenuItemLabel>(&MenuItemLabel::initWithLabel, label, std::move(callback));
}

MenuItemLabel* MenuItemLabel::create(const std::string& text, Callback callback, float fontSize) {
    return create(Label::createWithSystemFont(text, "", fontSize), std::move(callback));
}

bool MenuItemLabel::initWithLabel(Label* label, Callback callback) {
    // A null label makes creation fail, which lets the other methods use label_ without a check.
    if (!label || !initWithCallback(std::move(callback))) return false;
    label_ = label;
    addChild(label_);
    fitToLabel();
    return true;
}

void MenuItemLabel::fitToLabel() {
    const Size& s = label_->getContentSize();
    setContentSize(s);
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    label_->setPosition(Vec2(s.width / 2, s.height / 2));
}

void MenuItemLabel::setString(const std::string& text) {
    label_->setString(text);
    fitToLabel();
}

const std::string& MenuItemLabel::getString() const { return label_->getString(); }

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    disabledColor_ = color;
    if (!isEnabled()) label_->setColor(color);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Without this return, disabling twice would save the disabled colour as the enabled one, and
    // the text would keep it after being enabled.
    if (enabled == isEnabled()) return;
    if (!enabled) enabledColor_ = label_->getColor();
    MenuItem::setEnabled(enabled);
    label_->setColor(enabled ? enabledColor_ : disabledColor_);
}

} // namespace engine::ui
