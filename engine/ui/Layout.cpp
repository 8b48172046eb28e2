/*
 * Draws a panel by submitting commands: draw adds the background colour, and visit, when clipping
 * is on, puts a begin and end pair around whatever the base visit submits.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/scene/NodeDrawing.h"

namespace engine::ui {

Layout* Layout::create() { return makeAutoreleased<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    ignoreContentAdaptWithSize(false);
    return true;
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!renderer || !clipping_) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    // Used for the clip rectangle only. Widget::visit is still given parentTransform, since
    // passing this one would apply the panel's own transform twice.
    const AffineTransform mine = getNodeToParentTransform().concat(parentTransform);
    DrawCommand begin = makeDrawCommand(*this, "clip-begin", mine, Rect(Vec2(), getContentSize()));
    renderer->submit(std::move(begin));
    Widget::visit(renderer, parentTransform);
    DrawCommand end;
    end.node = this;
    end.nodeName = getName();
    end.kind = "clip-end";
    renderer->submit(std::move(end));
}

void Layout::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || backgroundType_ != BackGroundColorType::SOLID) return;
    DrawCommand cmd = makeDrawCommand(*this, "color", transform, Rect(Vec2(), getContentSize()));
    cmd.color = backgroundColor_;
    // Multiplied before dividing, so a background opacity of 128 under a displayed opacity of 128
    // gives 16384 / 255 = 64.
    cmd.opacity = static_cast<uint8_t>(backgroundOpacity_ * getDisplayedOpacity() / 255);
    renderer->submit(std::move(cmd));
}

} // namespace engine::ui
