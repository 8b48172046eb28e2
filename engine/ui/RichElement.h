#pragma once
// One piece of a RichText: text, a picture or a line break, with a tag the
// caller chooses and a colour and opacity applied to what it shows.

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

namespace engine::ui {

class RichElement : public Ref {
public:
    enum class Type { TEXT, IMAGE, NEWLINE };

    Type getType() const { return type_; }
    int getTag() const { return tag_; }
    const Color3B& getColor() const { return color_; }
    uint8_t getOpacity() const { return opacity_; }

protected:
    RichElement(Type type, int tag, const Color3B& color, uint8_t opacity)
        : type_(type), tag_(tag), color_(color), opacity_(opacity) {}

private:
    Type type_;
    int tag_;
    Color3B color_;
    uint8_t opacity_;
};

} // namespace engine::ui
