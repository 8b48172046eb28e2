#pragma once
// A text input drawn as its label alone (see TextEntry). Its size follows
// what is shown until a size is set; then the text is centred in it.

#include "engine/ui/TextEntry.h"

namespace engine::ui {

class TextField : public TextEntry {
public:
    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& font, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& font, float fontSize);

protected:
    void onTextShown() override { refreshContentSize(); }
    void onSizeChanged() override;
    Size getAutoRenderSize() const override;
};

} // namespace engine::ui
