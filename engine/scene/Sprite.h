#pragma once
// A node that shows a texture or a sprite frame. Its content size is the
// frame's original size (trimmed borders included), so layouts do not move
// when an atlas packer trims a picture.
//
// A sprite whose picture is missing shows an empty texture of size 0; it is
// still a node and can be placed, run actions and take children.

#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

#include <string>

namespace engine {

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

    // The texture coordinate of a point of the shown picture, given as
    // fractions of its width (from the left) and height (from the bottom);
    // rotation and flips are applied.
    Vec2 textureCoordAt(float fx, float fy) const;
    // The sprite's quad (bottom-left, bottom-right, top-right, top-left) under
    // a transform: the trimmed picture at its offset inside the content size,
    // in the displayed colour and opacity.
    void fillQuad(const AffineTransform& transform, Vertex out[4]) const;
    // The vertex colour the sprite draws with (premultiplied when its blend
    // function expects it).
    Color4B vertexColorShown() const;

protected:
    // What the draw command calls this kind of node ("sprite" here).
    virtual const char* drawKind() const { return "sprite"; }
    // The command with kind, texture, program and blend filled in.
    DrawCommand makeCommand(const AffineTransform& transform) const;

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
