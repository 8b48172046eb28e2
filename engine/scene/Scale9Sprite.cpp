#include "engine/scene/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>

namespace engine {

Scale9Sprite* Scale9Sprite::create() { return makeAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Scale9Sprite* s = makeAutoreleased<Scale9Sprite>(&Scale9Sprite::initWithFile, file);
    if (s) s->setCapInsets(capInsets);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    Scale9Sprite* s = makeAutoreleased<Scale9Sprite>(&Scale9Sprite::initWithSpriteFrame, frame);
    if (s) s->setCapInsets(capInsets);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        logError("scale-9 sprite: no sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Rect Scale9Sprite::getCapInsets() const {
    if (capInsets_.size.width > 0 || capInsets_.size.height > 0) return capInsets_;
    return Rect(originalSize_.width / 3, originalSize_.height / 3, originalSize_.width / 3, originalSize_.height / 3);
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    settingPicture_ = true;
    bool ok = Sprite::initWithTexture(texture, rect, rotated);
    settingPicture_ = false;
    return ok;
}

void Scale9Sprite::setContentSize(const Size& size) {
    if (settingPicture_) {
        originalSize_ = size;
        if (sizeSet_) return;
    } else {
        sizeSet_ = true;
    }
    Sprite::setContentSize(size);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    settingPicture_ = true;
    Sprite::setSpriteFrame(frame);
    settingPicture_ = false;
}

void Scale9Sprite::setTexture(Texture2D* texture) {
    settingPicture_ = true;
    Sprite::setTexture(texture);
    if (texture) setTextureRect(Rect(Vec2(), texture->getContentSize()));
    settingPicture_ = false;
}

namespace {

// Where a point of the original picture lands in the node along one axis:
// the slices below `low` and above `high` keep their size (times `corner`,
// below 1 only when the node is smaller than both corners), the middle one
// stretches over what is left.
float stretched(float at, float low, float high, float original, float shown, float corner) {
    if (at <= low) return at * corner;
    if (at >= high) return shown - (original - at) * corner;
    const float from = low * corner, to = shown - (original - high) * corner;
    return high > low ? from + (at - low) * (to - from) / (high - low) : from;
}

} // namespace

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer) return;
    const Size& size = getContentSize();
    const Size original = originalSize_.width > 0 && originalSize_.height > 0 ? originalSize_ : size;
    if (original.width <= 0 || original.height <= 0) {
        Sprite::draw(renderer, transform);
        return;
    }
    const Rect insets = getCapInsets();
    // Slice edges on the original picture, measured from its left and its bottom.
    float left = std::clamp(insets.origin.x, 0.0f, original.width);
    float right = std::clamp(original.width - insets.origin.x - insets.size.width, 0.0f, original.width - left);
    float top = std::clamp(insets.origin.y, 0.0f, original.height);
    float bottom = std::clamp(original.height - insets.origin.y - insets.size.height, 0.0f, original.height - top);
    // A trimmed frame covers only part of the original: its rectangle sits
    // at the frame's offset from the centre (mirrored with a flip, as the
    // picture is).
    const Rect& rect = getTextureRect();
    const Size shown = rect.size.width > 0 && rect.size.height > 0 ? rect.size : original;
    Vec2 offset = getSpriteFrame() ? getSpriteFrame()->getOffset() : Vec2();
    if (isFlippedX()) {
        std::swap(left, right);
        offset.x = -offset.x;
    }
    if (isFlippedY()) {
        std::swap(top, bottom);
        offset.y = -offset.y;
    }
    const float tx0 = (original.width - shown.width) / 2 + offset.x, tx1 = tx0 + shown.width;
    const float ty0 = (original.height - shown.height) / 2 + offset.y, ty1 = ty0 + shown.height;
    const float sx = left + right > size.width && left + right > 0 ? size.width / (left + right) : 1.0f;
    const float sy = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1.0f;
    // Column and row edges: the slice edges that fall on the trimmed
    // rectangle, as fractions of it and as node points.
    const float cx[4] = {tx0, std::clamp(left, tx0, tx1), std::clamp(original.width - right, tx0, tx1), tx1};
    const float cy[4] = {ty0, std::clamp(bottom, ty0, ty1), std::clamp(original.height - top, ty0, ty1), ty1};
    float fx[4], fy[4], px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        fx[i] = (cx[i] - tx0) / shown.width;
        fy[i] = (cy[i] - ty0) / shown.height;
        px[i] = stretched(cx[i], left, original.width - right, original.width, size.width, sx);
        py[i] = stretched(cy[i], bottom, original.height - top, original.height, size.height, sy);
    }

    const Color4B c = vertexColorShown();
    vertices_.clear();
    indices_.clear();
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const Vec2 uv = textureCoordAt(fx[col], fy[row]);
            vertices_.push_back(Vertex{transform.apply(Vec2(px[col], py[row])), uv.x, uv.y, c});
        }
    }
    for (uint16_t row = 0; row < 3; ++row) {
        for (uint16_t col = 0; col < 3; ++col) {
            const uint16_t bl = static_cast<uint16_t>(row * 4 + col), br = bl + 1, tl = bl + 4, tr = tl + 1;
            if (px[col + 1] <= px[col] || py[row + 1] <= py[row]) continue;
            for (uint16_t i : {bl, br, tr, tr, tl, bl}) indices_.push_back(i);
        }
    }
    renderer->submit(makeCommand(transform), vertices_, indices_);
}

} // namespace engine
