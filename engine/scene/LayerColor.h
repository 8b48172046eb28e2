#pragma once
// A layer filled with one colour (the colour and opacity of the node).

#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Transparent black, window size.
    static LayerColor* create();
    // Window size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    // The fill as drawn: displayed colour and opacity.
    Color4B getFillColor() const;

    // One "color" command covering the content rectangle.
    void draw(Renderer* renderer, const AffineTransform& transform) override;
};

} // namespace engine
