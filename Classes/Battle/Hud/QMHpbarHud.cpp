/*
 * Builds and animates the bar from two nine-slice pictures, a level label and a list of buff
 * icons. Width and percentage are stored and both feed layoutFill, so either can change without
 * losing the other. Showing and fading the bar work on opacity, with running actions stopped
 * first. Icons are counted per type, so repeated adds and removes of a type leave the row alone
 * until its count returns to zero. The setters use parts that init creates, so init has to run
 * first.
 */
#include "Classes/Battle/Hud/QMHpbarHud.h"

#include <algorithm>
#include <string>

#include "Classes/Battle/Hud/QMHudBuffIcon.h"
#include "engine/app/actions/DelayTime.h"
#include "engine/app/actions/FadeIn.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/MoveBy.h"
#include "engine/app/actions/RemoveSelf.h"
#include "engine/app/actions/Sequence.h"
#include "engine/app/actions/Spawn.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

namespace {
constexpr float kFrameHeight = 10.0f;
constexpr float kFillHeight = 6.0f;
constexpr float kHudHeight = 50.0f;
constexpr float kFadeOutSeconds = 0.5f;
constexpr float kDestroyFadeSeconds = 0.2f;

// A missing picture leaves an empty nine-slice, so the bar still lays out and fades.
engine::Scale9Sprite* picture(const std::string& file, const engine::Rect& insets) {
    if (engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(file, insets)) return sprite;
    return engine::Scale9Sprite::create();
}
} // namespace

QMHpbarHud::QMHpbarHud() = default;
QMHpbarHud::~QMHpbarHud() = default;

bool QMHpbarHud::init() {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    setContentSize(engine::Size(m_width, kHudHeight));

    m_frame = picture("pic/ui/kuang.png", engine::Rect(4, 3, 1, 1));
    m_frame->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    m_frame->setContentSize(engine::Size(m_width, kFrameHeight));
    m_frame->setPosition(engine::Vec2(0.0f, 5.0f));
    m_frame->setOpacity(0);
    addChild(m_frame.get());

    m_bar = picture("pic/ui/hpBar.png", engine::Rect(1, 1, 4, 4));
    m_bar->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    m_bar->setPosition(engine::Vec2(2.0f, 5.0f));
    m_bar->setOpacity(0);
    addChild(m_bar.get());
    layoutFill();

    m_label = engine::Label::createWithTTF("", "fonts/heiti.ttf", 15);
    m_label->setPosition(engine::Vec2(m_width * 0.5f, 20.0f));
    m_label->setOpacity(0);
    // As a child of the bar the label moves with it, so setSize need not place it again
    // vertically.
    m_bar->addChild(m_label.get());
    return true;
}

void QMHpbarHud::layoutFill() {
    // Leaves 2 units free at each end: width 100 at 50 percent gives 96 * 50 / 100 = 48. Nothing
    // is clamped here, so the percentage must arrive within 0 to 100 for the fill to stay inside
    // the frame.
    m_bar->setContentSize(engine::Size((m_width - 4.0f) * m_percent / 100.0f, kFillHeight));
}

void QMHpbarHud::setLvLabel(int level) { m_label->setString(std::to_string(level) + "级"); }

void QMHpbarHud::setHpbarWidth(float width) {
    m_width = width;
    setContentSize(engine::Size(width, kHudHeight));
    m_label->setPositionX(width * 0.5f);
    m_frame->setContentSize(engine::Size(width, kFrameHeight));
    layoutFill();
}

void QMHpbarHud::setSize(const engine::Size& size) {
    setContentSize(size);
    setHpbarWidth(size.width);
    // Puts the bar 5 units above the given height, so a body 60 high has it at y 65.
    m_frame->setPositionY(size.height + 5.0f);
    m_bar->setPositionY(size.height + 5.0f);
}

void QMHpbarHud::setHpPercent(float percent) {
    m_percent = percent;
    layoutFill();
}

void QMHpbarHud::showHpbar() {
    for (engine::Node* part : {m_bar.get(), m_frame.get(), static_cast<engine::Node*>(m_label.get())}) {
        // A fade still running would go on changing the opacity set next.
        part->stopAllActions();
        part->setOpacity(255);
    }
}

void QMHpbarHud::hideHpbarDelay(float delay) {
    for (engine::Node* part : {m_bar.get(), m_frame.get(), static_cast<engine::Node*>(m_label.get())}) {
        // Each call restarts the wait: with a delay of 2 the parts are fully faded 2.5 seconds
        // after the latest call.
        part->stopAllActions();
        part->runAction(
            engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeOut::create(kFadeOutSeconds)));
    }
}

void QMHpbarHud::setHpBarInvisible() {
    // Visibility is separate from opacity: showHpbar does not undo this, and the buff icons are
    // not hidden by it.
    m_frame->setVisible(false);
    m_bar->setVisible(false);
}

void QMHpbarHud::addBuffIcon(int type) {
    if (type == -1) return;
    ++m_counts[type];
    for (const auto& icon : m_icons)
        if (icon->getType() == type) return;
    QMHudBuffIcon* icon = QMHudBuffIcon::create(type);
    // Slots start at x 13 and step by 26, so the third icon sits at 65.
    icon->setPosition(engine::Vec2(kIconStartX + kIconSpacing * static_cast<float>(m_icons.size()), kIconY));
    icon->setOpacity(0);
    addChild(icon);
    m_icons.emplace_back(icon);
    icon->runAction(engine::Spawn::create(engine::FadeIn::create(kIconFadeSeconds),
                                          engine::MoveBy::create(kIconFadeSeconds, engine::Vec2(0.0f, 10.0f))));
}

void QMHpbarHud::removeBuffIcon(int type) {
    if (type == -1) return;
    auto count = m_counts.find(type);
    // A remove without a matching add is ignored, so a count never goes below zero.
    if (count == m_counts.end() || count->second <= 0) return;
    if (--count->second > 0) return;
    auto it =
        std::find_if(m_icons.begin(), m_icons.end(), [type](const auto& icon) { return icon->getType() == type; });
    if (it == m_icons.end()) return;
    // The pointer outlives the erase below because the icon is still a child of this node until
    // RemoveSelf runs.
    QMHudBuffIcon* leaving = it->get();
    leaving->stopAllActions();
    leaving->runAction(
        engine::Sequence::create(engine::FadeOut::create(kIconFadeSeconds), engine::RemoveSelf::create()));
    it = m_icons.erase(it);
    // The icons further right wait out the 0.3 second fade, then slide one slot left to close the
    // gap.
    for (; it != m_icons.end(); ++it) {
        (*it)->runAction(
            engine::Sequence::create(engine::DelayTime::create(kIconFadeSeconds),
                                     engine::MoveBy::create(kIconFadeSeconds, engine::Vec2(-kIconSpacing, 0.0f))));
    }
}

void QMHpbarHud::removeAllBuffIcon() {
    // Icons already fading out have left the list, so they are not cut short here and finish on
    // their own.
    for (const auto& icon : m_icons) icon->removeFromParent();
    m_icons.clear();
    m_counts.clear();
}

void QMHpbarHud::onUnitDestroy() {
    removeAllBuffIcon();
    for (engine::Node* part : {m_bar.get(), m_frame.get(), static_cast<engine::Node*>(m_label.get())}) {
        part->stopAllActions();
        part->runAction(engine::FadeOut::create(kDestroyFadeSeconds));
    }
}

int QMHpbarHud::getBuffCount(int type) const {
    auto it = m_counts.find(type);
    return it == m_counts.end() ? 0 : it->second;
}

std::vector<QMHudBuffIcon*> QMHpbarHud::getBuffIcons() const {
    std::vector<QMHudBuffIcon*> icons;
    for (const auto& icon : m_icons) icons.push_back(icon.get());
    return icons;
}

engine::Node* QMHpbarHud::getFrame() const { return m_frame.get(); }
engine::Node* QMHpbarHud::getBar() const { return m_bar.get(); }
