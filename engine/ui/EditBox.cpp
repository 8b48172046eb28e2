/*
 * Gives a text input a background stretched to its size and keeps the label at the left margin,
 * centred in height. Both create forms end in initWithSize.
 */
#include "engine/ui/EditBox.h"

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

namespace engine::ui {

EditBox* EditBox::create(const Size& size, const std::string& background, TextureResType type) {
    Scale9Sprite* sprite = Scale9Sprite::create();
    loadPicture(sprite, background, type);
    return create(size, sprite);
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    return makeAutoreleased<EditBox>(&EditBox::initWithSize, size, background);
}

bool EditBox::initWithSize(const Size& size, Scale9Sprite* background) {
    if (!init()) return false;
    background_ = background ? background : Scale9Sprite::create();
    addChild(background_, -2);
    // Comes after the background is in place, so that the resulting size change can fit it.
    setContentSize(size);
    return true;
}

void EditBox::onSizeChanged() {
    const Size& size = getContentSize();
    // The background is still null if the size changes during init.
    if (background_) fitPicture(background_, size, true, true);
    if (Label* label = getLabel()) {
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(Vec2(kTextMargin, size.height / 2));
    }
}

} // namespace engine::ui
