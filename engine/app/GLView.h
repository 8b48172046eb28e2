#pragma once
// The rendering surface as the game sees it: a name, the frame size in screen
// pixels, and the design resolution fitted into the frame.
//
// Show-all: the whole design area stays visible, scaled uniformly by the
// smaller of frame/design on each axis and centred; the bars left on two sides
// are outside the design area. The visible area is then the whole design area:
// origin (0, 0), size = design size.
//
// Screen points have their origin at the frame's top-left corner, y down (as a
// touch screen reports them); design points have theirs at the design area's
// bottom-left corner, y up.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

enum class ResolutionPolicy { ShowAll };

class GLView : public Ref {
public:
    static constexpr float kDefaultWidth = 1280.0f;
    static constexpr float kDefaultHeight = 720.0f;

    // A frame of the default size.
    static GLView* create(const std::string& name);
    static GLView* createWithFrameSize(const std::string& name, const Size& frameSize);

    const std::string& getViewName() const { return name_; }
    const Size& getFrameSize() const { return frameSize_; }
    // Keeps the design resolution and fits it again.
    void setFrameSize(const Size& size);

    // A design size with a zero or negative side is refused (logged).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    float getScaleX() const { return scale_; }
    float getScaleY() const { return scale_; }
    // The design area on the frame, in pixels from the frame's bottom-left.
    const Rect& getViewport() const { return viewport_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getVisibleSize() const { return designSize_; }

    Vec2 screenToDesign(const Vec2& screenPoint) const;
    Vec2 designToScreen(const Vec2& designPoint) const;

private:
    GLView(std::string name, const Size& frameSize);
    void fit();

    std::string name_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scale_ = 1.0f;
    Rect viewport_;
};

} // namespace engine
