#pragma once
// A panel: a widget that holds others, with an optional solid background
// colour and optional clipping of its children to its rectangle. Touch is off
// at creation; a panel made touch-enabled takes the touches that land on it
// and no child takes (children are above it).
//
// Headless, clipping is recorded as a "clip-begin" command with the panel's
// world quad before the children and a "clip-end" after them; the background
// is a "color" command over the content rectangle.

#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    virtual void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    void setBackGroundColorType(BackGroundColorType type) { backgroundType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return backgroundType_; }
    void setBackGroundColor(const Color3B& color) { backgroundColor_ = color; }
    const Color3B& getBackGroundColor() const { return backgroundColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    bool isClippingDescendants() const override { return clipping_; }

private:
    bool clipping_ = false;
    BackGroundColorType backgroundType_ = BackGroundColorType::NONE;
    Color3B backgroundColor_ = Color3B::WHITE;
    uint8_t backgroundOpacity_ = 255;
};

} // namespace engine::ui
