/*
 * Builds a picture element and hands it to the autorelease pool, so a caller that keeps it must
 * retain it.
 */
#include "engine/ui/RichElementImage.h"

namespace engine::ui {

RichElementImage* RichElementImage::create(int tag, const Color3B& color, uint8_t opacity, const std::string& picture,
                                           TextureResType type) {
    auto* element = new RichElementImage(tag, color, opacity, picture, type);
    element->autorelease();
    return element;
}

} // namespace engine::ui
