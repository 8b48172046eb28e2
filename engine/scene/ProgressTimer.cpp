/*
 * Draws a part of a sprite's picture as one triangle mesh, without visiting the sprite itself. The
 * sprite supplies texture, blend mode and texture coordinates, while size, colour and opacity come
 * from this node. draw asks getShownRect for a bar's rectangle or radialOutline for a sweep's
 * polygon, both in node space. addPoint then transforms each point and adds it to the vertex
 * buffer, and the index buffer ties the points into triangles.
 */
#include "engine/scene/ProgressTimer.h"

#include "engine/scene/NodeDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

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
    // The size is taken from the sprite at this moment, so resizing the sprite afterwards does not
    // resize the timer.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

Rect ProgressTimer::getShownRect() const {
    const Size& s = getContentSize();
    if (type_ == Type::RADIAL) return Rect(Vec2(), s);
    const float p = percentage_ / 100.0f;
    // Along an axis the rate allows, the shown part grows from the midpoint.
    const float fx = barChangeRate_.x > 0 ? p : 1.0f;
    // Only the sign of a rate counts: 0.5 grows as fast as 1, and an axis with rate 0 is shown in
    // full.
    const float fy = barChangeRate_.y > 0 ? p : 1.0f;
    const float w = s.width * fx, h = s.height * fy;
    // The hidden part is split by the midpoint. With width 200, 25 percent and midpoint x 0.5, w
    // is 50 and x is 75, so the bar spans 75 to 125; midpoint x 0 pins it to the left edge and 1
    // to the right.
    const float x = (s.width - w) * midpoint_.x;
    const float y = (s.height - h) * midpoint_.y;
    return Rect(x, y, w, h);
}

std::vector<Vec2> ProgressTimer::radialOutline() const {
    const Size& s = getContentSize();
    const Vec2 c(s.width * midpoint_.x, s.height * midpoint_.y);
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    const float sweep = percentage_ / 100.0f * twoPi;
    // Angles are measured from 12 o'clock, clockwise (anticlockwise reversed).
    auto angleOf = [&](const Vec2& p) {
        float dx = p.x - c.x;
        if (reverse_) dx = -dx;
        // The arguments are swapped from the usual atan2(y, x), which puts zero at straight up and
        // makes angles grow towards the right.
        float a = std::atan2(dx, p.y - c.y);
        return a < 0 ? a + twoPi : a;
    };
    // Where a ray from the centre at an angle leaves the content rectangle.
    auto edgeAt = [&](float a) {
        float dx = std::sin(a), dy = std::cos(a);
        if (reverse_) dx = -dx;
        float t = std::numeric_limits<float>::max();
        // The nearest side hit gives the smallest t. A direction almost parallel to a side skips
        // it, which avoids dividing by nearly zero.
        if (dx > 1e-6f) t = std::min(t, (s.width - c.x) / dx);
        if (dx < -1e-6f) t = std::min(t, -c.x / dx);
        if (dy > 1e-6f) t = std::min(t, (s.height - c.y) / dy);
        if (dy < -1e-6f) t = std::min(t, -c.y / dy);
        return Vec2(c.x + dx * t, c.y + dy * t);
    };
    std::vector<Vec2> corners = {Vec2(s.width, s.height), Vec2(s.width, 0), Vec2(0, 0), Vec2(0, s.height)};
    // The order in which the sweep meets the corners depends on the midpoint and the direction, so
    // it is sorted rather than fixed.
    std::sort(corners.begin(), corners.end(), [&](const Vec2& a, const Vec2& b) { return angleOf(a) < angleOf(b); });
    std::vector<Vec2> outline = {c, edgeAt(0.0f)};
    for (const Vec2& corner : corners) {
        const float a = angleOf(corner);
        // A corner at angle zero is already there as the starting edge point. For a 100x100 node
        // with a central midpoint at 50 percent, the corners at 45 and 135 degrees pass, giving
        // (50,50), (50,100), (100,100), (100,0), (50,0).
        if (a > 1e-6f && a < sweep) outline.push_back(corner);
    }
    outline.push_back(edgeAt(std::min(sweep, twoPi)));
    return outline;
}

void ProgressTimer::addPoint(const Vec2& local, const AffineTransform& transform, const Color4B& color) {
    const Size& s = getContentSize();
    const Vec2 uv = sprite_->textureCoordAt(s.width > 0 ? local.x / s.width : 0, s.height > 0 ? local.y / s.height : 0);
    vertices_.push_back(Vertex{transform.apply(local), uv.x, uv.y, color});
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || !sprite_ || percentage_ <= 0.0f) return;
    DrawCommand cmd =
        makeDrawCommand(*this, type_ == Type::RADIAL ? "progress-radial" : "progress-bar", transform, getShownRect());
    if (Texture2D* texture = sprite_->getTexture()) {
        cmd.texture = texture->getPath();
        cmd.picture = texture;
    }
    cmd.blend = sprite_->getBlendFunc();
    const Color4B color = vertexColor(getDisplayedColor(), getDisplayedOpacity(), cmd.blend.src == BlendFunc::kOne);
    vertices_.clear();
    indices_.clear();
    if (type_ == Type::BAR) {
        const Rect r = getShownRect();
        const float x1 = r.origin.x + r.size.width, y1 = r.origin.y + r.size.height;
        for (const Vec2& p : {r.origin, Vec2(x1, r.origin.y), Vec2(x1, y1), Vec2(r.origin.x, y1)}) {
            addPoint(p, transform, color);
        }
        indices_.assign(std::begin(kQuadIndices), std::end(kQuadIndices));
    } else {
        const std::vector<Vec2> outline = radialOutline();
        for (const Vec2& p : outline) addPoint(p, transform, color);
        // A fan around point 0, the centre: five outline points make three triangles.
        for (size_t i = 1; i + 1 < outline.size(); ++i) {
            indices_.push_back(0);
            indices_.push_back(static_cast<uint16_t>(i));
            indices_.push_back(static_cast<uint16_t>(i + 1));
        }
    }
    renderer->submit(std::move(cmd), vertices_, indices_);
}

} // namespace engine
