/*
 * Records which picture to show and how to look it up, while the base carries the tag, colour and
 * opacity. Nothing is loaded here, so a wrong name is not noticed at creation.
 */
#pragma once
// A picture, a file or a sprite-frame name, shown at its own size.

#include "engine/ui/RichElement.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class RichElementImage : public RichElement {
public:
    static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity, const std::string& picture,
                                    TextureResType type = TextureResType::LOCAL);

    const std::string& getPicture() const { return picture_; }
    TextureResType getPictureType() const { return pictureType_; }

private:
    // Private, so outside code gets elements through create, already autoreleased.
    RichElementImage(int tag, const Color3B& color, uint8_t opacity, std::string picture, TextureResType type)
        : RichElement(Type::IMAGE, tag, color, opacity), picture_(std::move(picture)), pictureType_(type) {}

    std::string picture_;
    TextureResType pictureType_;
};

} // namespace engine::ui
