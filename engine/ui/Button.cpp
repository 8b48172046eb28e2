/*
 * Builds a button from three stacked pictures and a title label, and keeps their look and size in
 * step with its state. Index 0, 1 and 2 mean normal, pressed and disabled in pictures_, files_ and
 * loaded_ alike. State changes go through updateLook, which picks the visible picture and the
 * zoom; layout goes through onSizeChanged. init has to run before the loaders and title setters,
 * as they use the children without a check.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

namespace engine::ui {

namespace {
constexpr float kDefaultTitleSize = 14.0f;
}

Button* Button::create() { return makeAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return makeAutoreleased<Button>(&Button::initWithPictures, normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init()) return false;
    for (int i = 0; i < 3; ++i) {
        pictures_[i] = Scale9Sprite::create();
        pictures_[i]->setVisible(false);
        // The pictures lie at -2 and the title at -1, so a child added at 0 appears above both.
        addChild(pictures_[i], -2);
    }
    pictures_[0]->setVisible(true);
    title_ = Label::createWithSystemFont("", "", kDefaultTitleSize);
    addChild(title_, -1);
    setTouchEnabled(true);
    return true;
}

bool Button::initWithPictures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              TextureResType type) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) { loadPictureAt(0, name, type); }
void Button::loadTexturePressed(const std::string& name, TextureResType type) { loadPictureAt(1, name, type); }
void Button::loadTextureDisabled(const std::string& name, TextureResType type) { loadPictureAt(2, name, type); }

void Button::loadPictureAt(int index, const std::string& name, TextureResType type) {
    // An empty name leaves the slot as it was; it does not remove a picture loaded earlier.
    if (name.empty()) return;
    files_[index] = name;
    loaded_[index] = loadPicture(pictures_[index], name, type);
    if (scale9_) pictures_[index]->setCapInsets(capInsets_);
    refreshContentSize();
    updateLook();
}

// Without a normal picture the title decides the size, which is why setTitleText refreshes the
// size only in that case.
Size Button::getAutoRenderSize() const {
    if (loaded_[0]) return pictures_[0]->getOriginalSize();
    return title_->getContentSize();
}

void Button::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    // Scale-9 needs a size of its own to stretch to, so the button stops following its picture.
    // Switching scale-9 off does not undo this.
    if (enabled) ignoreContentAdaptWithSize(false);
    onSizeChanged();
}

void Button::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    for (Scale9Sprite* p : pictures_) p->setCapInsets(insets);
}

void Button::onSizeChanged() {
    // init creates the title after the pictures, so a title that exists means the pictures do too.
    // A size change before that has nothing to lay out.
    if (!title_) return;
    const Size& size = getContentSize();
    for (Scale9Sprite* p : pictures_) fitPicture(p, size, scale9_, !isIgnoreContentAdaptWithSize(), zoom_);
    title_->setPosition(Vec2(size.width / 2, size.height / 2));
    title_->setScale(zoom_);
}

void Button::updateLook() {
    // Disabled or not bright wins over pressed, and a slot that has not loaded falls back to 0.
    int show = 0;
    if (!isEnabled() || !isBright())
        show = loaded_[2] ? 2 : 0;
    else if (isHighlighted())
        show = loaded_[1] ? 1 : 0;
    shown_ = show;
    for (int i = 0; i < 3; ++i) pictures_[i]->setVisible(i == show);
    const float zoom = pressedAction_ && isHighlighted() && isEnabled() ? zoomScale_ : 1.0f;
    // The zoom is a factor for the parts only and leaves the content size alone, so calling
    // onSizeChanged here does not lead back to this method. Comparing floats exactly works because
    // zoom_ is a plain copy of an earlier value.
    if (zoom != zoom_) {
        zoom_ = zoom;
        onSizeChanged();
    }
}

void Button::setTitleText(const std::string& text) {
    title_->setString(text);
    if (!loaded_[0]) refreshContentSize();
}

const std::string& Button::getTitleText() const { return title_->getString(); }

void Button::setTitleColor(const Color3B& color) {
    // Kept separately because the label is given a four-part colour, while getTitleColor returns a
    // reference to a three-part one.
    titleColor_ = color;
    title_->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

const Color3B& Button::getTitleColor() const { return titleColor_; }

void Button::setTitleFontSize(float size) { title_->setFontSize(size); }
float Button::getTitleFontSize() const { return title_->getFontSize(); }
void Button::setTitleFontName(const std::string& font) { title_->setFontFile(font); }
const std::string& Button::getTitleFontName() const { return title_->getFontFile(); }

} // namespace engine::ui
