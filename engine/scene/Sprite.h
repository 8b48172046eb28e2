#pragma once
// A node that shows a texture or a sprite frame. Its content size is the
// frame's original size (trimmed borders included), so layouts do not move
// when an atlas packer trims a picture.
//
// A sprite whose picture is missing shows an empty texture of size 0; it is
// still a node and can be placed, run actions and take children.

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"

#include <string>

namespace engine {

// Source and destination factors as GL names them.
struct BlendFunc {
    static constexpr unsigned kZero = 0, kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303, kDstAlpha = 0x0304;
    unsigned src = kOne;
    unsigned dst = kOneMinusSrcAlpha;

    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
    static const BlendFunc DISABLE;
    bool operator==(const BlendFunc&) const = default;
};

class Sprite : public Node {
public:
    static Sprite* create();
    // A picture through the texture cache.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (logged) when no frame of that name is known.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite() = default;
    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }
    virtual void setSpriteFrame(SpriteFrame* frame);
    // False (logged) when the frame is unknown; the sprite keeps its picture.
    bool setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmedSize = Size());
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    // What the draw command calls this kind of node ("sprite" here).
    virtual const char* drawKind() const { return "sprite"; }

private:
    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_;
};

} // namespace engine
