#pragma once
// A sprite stretched in nine parts: the corners keep their size, the edges
// stretch one way and the centre both ways. Cap insets are measured on the
// original picture; empty insets mean a third of each side. Setting the
// content size stretches; changing the picture keeps a size that was set.

#include "engine/scene/Sprite.h"

#include <vector>

namespace engine {

class Scale9Sprite : public Sprite {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    // The insets as given, or a third of each side of the original size when none were.
    Rect getCapInsets() const;
    const Size& getOriginalSize() const { return originalSize_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) override;
    void setContentSize(const Size& size) override;
    void setSpriteFrame(SpriteFrame* frame) override;
    void setTexture(Texture2D* texture) override;
    // Nine quads: corners at their picture size (shrunk evenly when the
    // content is smaller than two corners), edges and centre stretched. A
    // trimmed frame draws only its rectangle, placed in the original picture
    // by its offset; slices it does not reach stay empty.
    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    const char* drawKind() const override { return "scale9"; }

private:
    Rect capInsets_;
    Size originalSize_;
    bool sizeSet_ = false;
    bool settingPicture_ = false;
    std::vector<Vertex> vertices_; // reused every frame
    std::vector<uint16_t> indices_;
};

} // namespace engine
