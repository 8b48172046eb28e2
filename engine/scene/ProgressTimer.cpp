#include "engine/scene/ProgressTimer.h"

#include "engine/scene/NodeDrawing.h"

#include <algorithm>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return makeAutoreleased<ProgressTimer>(&ProgressTimer::initWithSprite, sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

Rect ProgressTimer::getShownRect() const {
    const Size& s = getContentSize();
    if (type_ == Type::RADIAL) return Rect(Vec2(), s);
    const float p = percentage_ / 100.0f;
    // Along an axis the rate allows, the shown part grows from the midpoint.
    const float fx = barChangeRate_.x > 0 ? p : 1.0f;
    const float fy = barChangeRate_.y > 0 ? p : 1.0f;
    const float w = s.width * fx, h = s.height * fy;
    const float x = (s.width - w) * midpoint_.x;
    const float y = (s.height - h) * midpoint_.y;
    return Rect(x, y, w, h);
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || !sprite_ || percentage_ <= 0.0f) return;
    DrawCommand cmd =
        makeDrawCommand(*this, type_ == Type::RADIAL ? "progress-radial" : "progress-bar", transform, getShownRect());
    cmd.texture = sprite_->getTexture() ? sprite_->getTexture()->getPath() : "";
    renderer->submit(std::move(cmd));
}

} // namespace engine
