#pragma once
// The shared body of the text widgets (Text, TextBMFont, TextAtlas): one
// label, centred, whose extent is the widget's size while the size adapts
// (the default). Touch is off at creation.

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
}

namespace engine::ui {

class TextBase : public Widget {
public:
    bool init() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const;
    // Code points, not bytes.
    size_t getStringLength() const;
    Label* getLabel() const { return label_; }

protected:
    // Puts a label of another kind in place of the current one, keeping the text.
    void replaceLabel(Label* label);
    void onSizeChanged() override;
    Size getAutoRenderSize() const override;

private:
    Label* label_ = nullptr;
};

} // namespace engine::ui
