#pragma once
// A widget for rows inside scroll views: it does not swallow its touches, so
// the enclosing scroll view scrolls as usual, and it reports a click only when
// the row itself did not move more than 10 points while the finger was down.
// The test is on the widget's own world position, not the finger's: a finger
// sliding within an unscrolled row still clicks. Top-up cells, arena rows and
// server zone buttons derive from it.
//
// Main thread only.

#include "engine/ui/Widget.h"

#include <functional>

class CSScrollButton : public engine::ui::Widget {
public:
    // How far the row may move (each axis, whole points) and still click.
    static constexpr int kClickSlop = 10;

    using ClickCallback = std::function<void(engine::Ref* sender)>;

    static CSScrollButton* create();
    bool init() override;

    void setClickCallback(ClickCallback callback) { m_clickCallback = std::move(callback); }
    bool isClickable() const { return m_clickable; }

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    ClickCallback m_clickCallback;
    bool m_clickable = true;
    engine::Vec2 m_touchStartPos;
};
