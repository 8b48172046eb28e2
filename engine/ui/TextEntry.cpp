/*
 * Keeps the typed text apart from the label that displays it. Setters change a field or the
 * label's font and then call refreshLabel, which fills the label and lets the subclass lay it out
 * through onTextShown. Text changes go through setString, so the length limit applies to typed and
 * assigned text alike.
 */
#include "engine/ui/TextEntry.h"

#include "engine/base/Utf8.h"
#include "engine/scene/Label.h"

namespace engine::ui {

bool TextEntry::init() {
    if (!Widget::init()) return false;
    label_ = Label::createWithSystemFont("", "", 20.0f);
    addChild(label_, -1);
    setTouchEnabled(true);
    refreshLabel();
    return true;
}

// With a limit of 3, "abcde" becomes "abc" and "ab" is returned as it is.
std::string TextEntry::limited(const std::string& text) const {
    if (!maxLengthEnabled_ || utf8Length(text) <= static_cast<size_t>(maxLength_)) return text;
    return utf8Prefix(text, static_cast<size_t>(maxLength_));
}

void TextEntry::setString(const std::string& text) {
    text_ = limited(text);
    refreshLabel();
}

size_t TextEntry::getStringLength() const { return utf8Length(text_); }

const std::string& TextEntry::getDisplayedText() const { return label_->getString(); }

void TextEntry::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void TextEntry::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void TextEntry::setTextColor(const Color4B& color) {
    textColor_ = color;
    refreshLabel();
}

void TextEntry::setFontName(const std::string& font) {
    label_->setFontFile(font);
    refreshLabel();
}

const std::string& TextEntry::getFontName() const { return label_->getFontFile(); }

void TextEntry::setFontSize(float size) {
    label_->setFontSize(size);
    refreshLabel();
}

float TextEntry::getFontSize() const { return label_->getFontSize(); }

void TextEntry::setPasswordEnabled(bool enabled) {
    password_ = enabled;
    refreshLabel();
}

void TextEntry::setPasswordStyleText(const std::string& mask) {
    mask_ = mask;
    refreshLabel();
}

void TextEntry::setMaxLengthEnabled(bool enabled) {
    maxLengthEnabled_ = enabled;
    // Setting the text again cuts it to the limit at once. Lifting the limit does not bring back
    // what was cut.
    setString(text_);
}

void TextEntry::setMaxLength(int length) {
    // The length is stored first because setMaxLengthEnabled applies it to the current text
    // straight away.
    maxLength_ = length > 0 ? length : 0;
    setMaxLengthEnabled(length > 0);
}

void TextEntry::insertText(const std::string& text) {
    const std::string before = text_;
    setString(text_ + text);
    // Text typed into a full entry is cut off again by setString; nothing changed, so no event is
    // sent.
    if (text_ != before) sendEvent(EventType::INSERT_TEXT);
}

void TextEntry::deleteBackward() {
    if (text_.empty()) return;
    // Drops the last code point, however many bytes it takes.
    setString(utf8Prefix(text_, utf8Length(text_) - 1));
    sendEvent(EventType::DELETE_BACKWARD);
}

void TextEntry::attachWithIME() {
    if (attached_) return;
    attached_ = true;
    sendEvent(EventType::ATTACH_WITH_IME);
}

void TextEntry::detachWithIME() {
    if (!attached_) return;
    attached_ = false;
    sendEvent(EventType::DETACH_WITH_IME);
}

bool TextEntry::onTouchBegan(Touch* touch, Event* event) {
    // The base class decides whether the touch counts; a refused touch does not attach the entry.
    if (!Widget::onTouchBegan(touch, event)) return false;
    attachWithIME();
    return true;
}

void TextEntry::refreshLabel() {
    if (!label_) return;
    std::string shown;
    if (text_.empty()) {
        shown = placeholder_;
        label_->setTextColor(placeholderColor_);
    } else {
        if (password_) {
            for (size_t i = utf8Length(text_); i > 0; --i) shown += mask_;
        } else {
            shown = text_;
        }
        label_->setTextColor(textColor_);
    }
    label_->setString(shown);
    onTextShown();
}

void TextEntry::sendEvent(EventType type) {
    if (!events_) return;
    // Calls a copy, so a callback that sets another listener does not destroy the function being
    // run.
    EventCallback callback = events_;
    callback(this, type);
}

} // namespace engine::ui
