/*
 * Owns the single label behind a text widget: each new string or label goes through
 * refreshContentSize, which ends in onSizeChanged centring the label.
 */
#include "engine/ui/TextBase.h"

#include "engine/base/Utf8.h"
#include "engine/scene/Label.h"

namespace engine::ui {

bool TextBase::init() {
    if (!Widget::init()) return false;
    replaceLabel(Label::createWithSystemFont("", "", 12.0f));
    return true;
}

// Only the string carries over to the new label, not font, colour or effects, and it is copied
// before the old label is removed. A null label changes nothing.
void TextBase::replaceLabel(Label* label) {
    if (!label) return;
    if (label_) {
        label->setString(label_->getString());
        removeChild(label_);
    }
    label_ = label;
    addChild(label_, -1);
    refreshContentSize();
}

void TextBase::setString(const std::string& text) {
    label_->setString(text);
    refreshContentSize();
}

const std::string& TextBase::getString() const { return label_->getString(); }

size_t TextBase::getStringLength() const { return utf8Length(label_->getString()); }

Size TextBase::getAutoRenderSize() const { return label_ ? label_->getContentSize() : Size(); }

void TextBase::onSizeChanged() {
    if (!label_) return;
    const Size& size = getContentSize();
    label_->setPosition(Vec2(size.width / 2, size.height / 2));
}

} // namespace engine::ui
