#pragma once
// The shared body of TextField and EditBox: a text the player types, shown in
// one label.
//
// What is shown: the placeholder (in the placeholder colour) while the text is
// empty; with password masking one mask string ("*" at creation) per code
// point; else the text itself. The maximum length, when enabled, counts code
// points (a Chinese character is one) and cuts longer texts at a whole
// character.
//
// Typing: there is no keyboard here. The host (or a test) delivers what the
// player typed with insertText / deleteBackward, or sets the whole text with
// setString; a tap on the widget attaches it (ATTACH_WITH_IME) so a host
// knows where to send keys. Events go to the callback given with
// addEventListener.

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {
class Label;
}

namespace engine::ui {

class TextEntry : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    bool init() override;

    // Cut to the maximum length when one is enabled.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    size_t getStringLength() const;
    // What the label shows now (placeholder, mask or text).
    const std::string& getDisplayedText() const;

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getPlaceHolderColor() const { return placeholderColor_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;

    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return password_; }
    void setPasswordStyleText(const std::string& mask);
    const std::string& getPasswordStyleText() const { return mask_; }

    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    // A positive length also enables the limit; 0 or less disables it.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }

    void insertText(const std::string& text);
    void deleteBackward();
    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const { return attached_; }
    void addEventListener(EventCallback callback) { events_ = std::move(callback); }

    Label* getLabel() const { return label_; }

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    // The label was re-filled; subclasses place it.
    virtual void onTextShown() {}

private:
    void refreshLabel();
    void sendEvent(EventType type);
    std::string limited(const std::string& text) const;

    Label* label_ = nullptr;
    std::string text_;
    std::string placeholder_;
    Color4B placeholderColor_ = Color4B(128, 128, 128, 255);
    Color4B textColor_ = Color4B(255, 255, 255, 255);
    bool password_ = false;
    std::string mask_ = "*";
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    bool attached_ = false;
    EventCallback events_;
};

} // namespace engine::ui
