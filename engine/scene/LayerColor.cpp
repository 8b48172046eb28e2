/*
 * Fills a layer's content rectangle with one flat colour, kept as the node's own colour and
 * opacity, so tinting, fading and a cascading parent change the fill too. Both init and the
 * colour-only initWithColor end in the initWithColor that takes a size.
 */
#include "engine/scene/LayerColor.h"

#include "engine/app/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/NodeDrawing.h"

namespace engine {

LayerColor* LayerColor::create() { return makeAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    return makeAutoreleased<LayerColor>([&](LayerColor* layer) { return layer->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return makeAutoreleased<LayerColor>([&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init sets the window size, so the requested size has to follow it.
    if (!Layer::init()) return false;
    setColor(Color3B(color));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }
void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

// An alpha of 128 under a cascading parent shown at 128 fills with 128 * 128 / 255 = 64.
Color4B LayerColor::getFillColor() const { return Color4B(getDisplayedColor(), getDisplayedOpacity()); }

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer) return;
    renderer->submit(makeDrawCommand(*this, "color", transform, Rect(Vec2::ZERO, getContentSize())));
}

} // namespace engine
