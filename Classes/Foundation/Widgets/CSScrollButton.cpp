/*
 * Tells a click from a scroll by comparing the widget's world position at touch-down with its
 * position on each move, and reports the click on release.
 */
#include "Classes/Foundation/Widgets/CSScrollButton.h"

#include <cmath>

CSScrollButton* CSScrollButton::create() { return engine::makeAutoreleased<CSScrollButton>(); }

bool CSScrollButton::init() {
    if (!engine::ui::Widget::init()) return false;
    setTouchEnabled(true);
    setSwallowTouches(false);
    return true;
}

bool CSScrollButton::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    const bool claimed = engine::ui::Widget::onTouchBegan(touch, event);
    m_clickable = true;
    m_touchStartPos = getWorldPosition();
    return claimed;
}

// Once the row has gone too far, the click stays cancelled until the next touch-down, even if the
// row returns to its start.
void CSScrollButton::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    engine::ui::Widget::onTouchMoved(touch, event);
    const engine::Vec2 now = getWorldPosition();
    // The cast drops the fraction, so a shift of 10.9 counts as 10 and still clicks, while 11 does
    // not.
    const int dx = static_cast<int>(std::fabs(now.x - m_touchStartPos.x));
    const int dy = static_cast<int>(std::fabs(now.y - m_touchStartPos.y));
    if (dx > kClickSlop || dy > kClickSlop) m_clickable = false;
}

void CSScrollButton::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // Keeps the widget alive if a handler or the callback removes its row.
    engine::RefPtr<CSScrollButton> keep(this);
    engine::ui::Widget::onTouchEnded(touch, event);
    if (m_clickable && m_clickCallback) m_clickCallback(this);
}
