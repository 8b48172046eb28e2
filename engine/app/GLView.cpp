/*
 * Fits a design area into a frame with one uniform scale and converts points between the two. The
 * constructor and both size setters end in fit(), which derives scale_ and viewport_. The
 * conversions only read those results, so a size changed without fit() would leave them stale.
 */
#include "engine/app/GLView.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

GLView::GLView(std::string name, const Size& frameSize)
    : name_(std::move(name)), frameSize_(frameSize), designSize_(frameSize) {
    fit();
}

GLView* GLView::create(const std::string& name) {
    return createWithFrameSize(name, Size(kDefaultWidth, kDefaultHeight));
}

GLView* GLView::createWithFrameSize(const std::string& name, const Size& frameSize) {
    auto* view = new GLView(name, frameSize);
    view->autorelease();
    return view;
}

void GLView::setFrameSize(const Size& size) {
    frameSize_ = size;
    fit();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) {
        logError("GLView: design resolution %gx%g refused", width, height);
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    fit();
}

void GLView::fit() {
    if (designSize_.width <= 0.0f || designSize_.height <= 0.0f) {
        scale_ = 1.0f;
        viewport_ = Rect(Vec2::ZERO, frameSize_);
        return;
    }
    // A 960x640 design in a 1280x720 frame gives min(1.333, 1.125) = 1.125, so 1080x720 is shown,
    // with 100-pixel bars left and right.
    scale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    Size shown = designSize_ * scale_;
    viewport_ = Rect((frameSize_.width - shown.width) / 2.0f, (frameSize_.height - shown.height) / 2.0f, shown.width,
                     shown.height);
}

Vec2 GLView::screenToDesign(const Vec2& screenPoint) const {
    // A frame side of 0 makes the scale 0, which must not reach the divisions below.
    if (scale_ <= 0.0f) return Vec2::ZERO;
    float fromBottom = frameSize_.height - screenPoint.y;
    return Vec2((screenPoint.x - viewport_.origin.x) / scale_, (fromBottom - viewport_.origin.y) / scale_);
}

Vec2 GLView::designToScreen(const Vec2& designPoint) const {
    float x = designPoint.x * scale_ + viewport_.origin.x;
    float fromBottom = designPoint.y * scale_ + viewport_.origin.y;
    // The flip back to y down mirrors the one in screenToDesign.
    return Vec2(x, frameSize_.height - fromBottom);
}

} // namespace engine
