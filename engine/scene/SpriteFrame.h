#pragma once
// A rectangle of a texture that a sprite shows. For frames packed in an atlas:
// the rectangle on the page (in pixels, unrotated size), whether it is stored
// rotated by 90 degrees, the offset of its centre from the centre of the
// original picture, and the original picture's size (trimmed transparent
// borders included).

#include "engine/base/Ref.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false, const Vec2& offset = Vec2(),
                               const Size& originalSize = Size());

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace engine
