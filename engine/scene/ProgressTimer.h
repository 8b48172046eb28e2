#pragma once
// Shows part of a sprite: a radial sweep (clockwise from 12 o'clock, or
// anticlockwise when reversed) or a bar that grows from the midpoint in the
// directions the change rate allows (rate (1, 0) grows horizontally, (0, 1)
// vertically). Percentage 0..100.

#include "engine/scene/Sprite.h"

#include <vector>

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setMidpoint(const Vec2& midpoint) { midpoint_ = midpoint; }
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    // The shown part of a bar in node space; the whole content for a radial timer.
    Rect getShownRect() const;
    // The outline of the radial sweep in node space, in order: the centre
    // (the midpoint), the point at 12 o'clock, every corner passed, the end.
    std::vector<Vec2> radialOutline() const;

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    bool initWithSprite(Sprite* sprite);

    void addPoint(const Vec2& local, const AffineTransform& transform, const Color4B& color);

    RefPtr<Sprite> sprite_;
    std::vector<Vertex> vertices_; // reused every frame
    std::vector<uint16_t> indices_;
    Type type_ = Type::RADIAL;
    float percentage_ = 0.0f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    bool reverse_ = false;
};

} // namespace engine
