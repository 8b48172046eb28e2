#pragma once
// A menu entry that shows a label ("a text menu item"): the item's size is
// the label's. A disabled item shows its text in the disabled colour (grey at
// creation).
//
//   auto* test = ui::MenuItemLabel::create("Test", [](Ref*) { send(); });
//   test->setPosition(640, 360);
//   scene->addChild(ui::Menu::create({test}));

#include "engine/ui/MenuItem.h"

#include <string>

namespace engine {
class Label;
}

namespace engine::ui {

class MenuItemLabel : public MenuItem {
public:
    static constexpr float kDefaultFontSize = 32.0f;

    static MenuItemLabel* create(Label* label, Callback callback = nullptr);
    // A system-font label of the text.
    static MenuItemLabel* create(const std::string& text, Callback callback = nullptr,
                                 float fontSize = kDefaultFontSize);
    bool initWithLabel(Label* label, Callback callback);

    void setString(const std::string& text);
    const std::string& getString() const;
    Label* getLabel() const { return label_; }
    void setDisabledColor(const Color3B& color);
    void setEnabled(bool enabled) override;

private:
    void fitToLabel();

    Label* label_ = nullptr;
    Color3B enabledColor_ = Color3B::WHITE;
    Color3B disabledColor_ = Color3B(126, 126, 126);
};

} // namespace engine::ui
