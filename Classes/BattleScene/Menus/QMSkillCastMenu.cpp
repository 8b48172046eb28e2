/*
 * Turns one finger into a cast. A touch on a ready button selects its skill and proposes an aim,
 * moving off the button shifts the aim, and lifting the finger casts if the skill can still be
 * used. The selection is an index into m_buttons together with the skill, and endAim resets both
 * along with the markers on every way out. A menu built on this class calls initSkillCast once,
 * then rebuildSkillButtons for each opening and clearSkillCast on closing. It also says who is
 * locked out, how a finger becomes an aim, and where the auto-battle flag is kept.
 */
#include "Classes/BattleScene/Menus/QMSkillCastMenu.h"

#include "Classes/Battle/AI/QMHeroAI.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/BattleScene/Hud/QMGameEnergyBar2.h"
#include "Classes/BattleScene/Hud/QMGameSkillButton.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159274f;

} // namespace

// Must succeed before the other casting methods run, as they use the arrow, the circle and the
// energy bar unchecked. The bottom node must not be null, since it receives the energy bar.
bool QMSkillCastMenu::initSkillCast(engine::Node* bottom) {
    m_selected = -1;
    m_touching = false;
    m_aimPoint = engine::Vec2();
    // A touch the system takes back must not leave the menu waiting for its end.
    getTouchListener()->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };

    m_arrow = engine::Scale9Sprite::create("pic/ui/select_arrow.png", engine::Rect(10, 0, 40, 65));
    // An empty sprite replaces a missing picture, so m_arrow is never null afterwards.
    if (m_arrow == nullptr) m_arrow = engine::Scale9Sprite::create();
    // Anchored at the middle of its left edge, the arrow grows and turns around the caster instead
    // of around its own centre.
    m_arrow->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    m_arrow->setOpacity(150);
    m_arrow->setVisible(false);
    addChild(m_arrow, -1);

    m_circle = SkeletonManager::getInstance()->createAnimation("spine/effect/aoe_7.json", "spine/effect/aoe_7.atlas");
    if (m_circle != nullptr) {
        m_circle->setAnimation(0, "aoe_7", true);
        m_circle->setOpacity(200);
        m_circle->setVisible(false);
        addChild(m_circle, -1);
    } else {
        // Stands in for the missing skeleton, so that getAimCircle always has a node to return
        // after this.
        m_circleHolder = engine::Node::create();
        m_circleHolder->setVisible(false);
        addChild(m_circleHolder, -1);
    }

    // The buttons and energy units of the first opening are built with the
    // menu, while the battle loads: building them is the heaviest part of the
    // frame the fight's menu opens in. A later opening builds fresh ones.
    SkeletonManager::getInstance()->addSkeletonData("spine/ui/ui_energybar.json", "spine/ui/ui_energybar.atlas");
    for (int i = 0; i < kButtons; ++i) {
        // A button that cannot be created is left out here; rebuildSkillButtons then tries again
        // for that place.
        if (QMGameSkillButton* button = QMGameSkillButton::create()) spareButtons_.emplace_back(button);
    }

    m_energyBar = QMGameEnergyBar2::create();
    if (m_energyBar == nullptr) return false;
    m_energyBar->setPosition(engine::Vec2(160, 165));
    bottom->addChild(m_energyBar);
    m_energyBar->setMaxEnergy(kEnergyUnits);
    // The row has just been filled, so the first rebuild skips doing it again.
    freshEnergyRow_ = true;
    return true;
}

QMLuaMainSkill* QMSkillCastMenu::getSelectedSkill() const { return m_selectedSkill.get(); }

engine::Node* QMSkillCastMenu::getAimArrow() const { return m_arrow; }

engine::Node* QMSkillCastMenu::getAimCircle() const {
    return m_circle != nullptr ? static_cast<engine::Node*>(m_circle) : m_circleHolder;
}

// The skill at place i goes to the button at place i. A null or a list that is too short leaves
// the button unbound.
void QMSkillCastMenu::rebuildSkillButtons(engine::ui::ImageView* skillBar, engine::ui::ImageView* energyBg,
                                          const std::vector<QMLuaMainSkill*>& skills) {
    if (!freshEnergyRow_) m_energyBar->setMaxEnergy(kEnergyUnits);
    freshEnergyRow_ = false;
    energyBg->setContentSize(engine::Size(370, 38));
    // The selection is an index into the old buttons, so it has to go before they do.
    endAim();
    for (QMGameSkillButton* button : m_buttons) button->removeFromParent();
    m_buttons.clear();
    for (int i = 0; i < kButtons; ++i) {
        QMGameSkillButton* button = nullptr;
        if (!spareButtons_.empty()) {
            // Held by the bar from here on.
            button = spareButtons_.back().get();
            // The bar must take the button before the spare entry is dropped, or its last
            // reference could go with that entry.
            skillBar->addChild(button);
            spareButtons_.pop_back();
        } else {
            button = QMGameSkillButton::create();
            if (button == nullptr) continue;
            skillBar->addChild(button);
        }
        // Buttons stand 165 apart from 100 on: 100, 265, 430 and so forth.
        button->setPosition(engine::Vec2(100.0f + 165.0f * static_cast<float>(i), 80.0f));
        m_buttons.push_back(button);
        if (i < static_cast<int>(skills.size()) && skills[i] != nullptr) button->bindMainSkill(skills[i]);
    }
}

// Drops the buttons and any aim but keeps the energy bar, which the next rebuild fills again.
void QMSkillCastMenu::clearSkillCast() {
    for (QMGameSkillButton* button : m_buttons) button->removeFromParent();
    m_buttons.clear();
    m_aimPoint = engine::Vec2();
    m_touching = false;
    endAim();
}

// Null when nothing is selected, and also when the index no longer fits the buttons.
QMGameSkillButton* QMSkillCastMenu::selectedButton() const {
    return m_selected >= 0 && m_selected < static_cast<int>(m_buttons.size()) ? m_buttons[m_selected] : nullptr;
}

bool QMSkillCastMenu::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // One finger at a time: a second one, or any while the hand is locked out, is refused and
    // leaves the current aim alone.
    if (m_touching || handLockedOut()) return false;
    m_touching = true;
    if (m_selected >= 0) return true;
    const engine::Vec2 point = touch->getLocation();
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        QMGameSkillButton* button = m_buttons[i];
        // A button that is still not ready is passed over, so touching it selects nothing.
        if (!button->getRect().containsPoint(point) || !button->isReady()) continue;
        QMLuaMainSkill* skill = button->getSkill();
        m_selected = i;
        m_selectedSkill = skill;
        auto* hero = dynamic_cast<QMBaseHero*>(skill->getOwner());
        auto* ai = hero ? dynamic_cast<QMHeroAI*>(hero->getAI()) : nullptr;
        // The hero's AI proposes the target, so a plain tap casts there. Without such an AI the
        // touched point itself is the aim.
        m_aimPoint = ai ? ai->getPosByMainSkill() : point;
        // Mode 0 has no marker to show, but the skill stays selected and is cast on release.
        if (skill->getSelectionMode() != 0) showAim(skill, m_aimPoint);
        break;
    }
    // Taken even if no button was hit: m_touching is already set, and only the end or cancel of an
    // accepted touch clears it.
    return true;
}

void QMSkillCastMenu::onTouchMoved(engine::Touch* touch, engine::Event*) {
    QMGameSkillButton* button = selectedButton();
    QMLuaMainSkill* skill = m_selectedSkill.get();
    if (button == nullptr || skill == nullptr) return;
    const engine::Vec2 point = touch->getLocation();
    // On the button the aim is left as it is, so a slightly shaky tap keeps the proposed target.
    if (button->getRect().containsPoint(point)) return;
    m_aimPoint = aimFromFinger(point, *skill);
    moveAim(skill, m_aimPoint);
}

void QMSkillCastMenu::onTouchEnded(engine::Touch*, engine::Event*) {
    m_touching = false;
    QMGameSkillButton* button = selectedButton();
    QMLuaMainSkill* skill = m_selectedSkill.get();
    // The hero may have died or been stunned while the finger was down: then
    // the skill is neither paid nor cast.
    QMUnit* owner = skill ? skill->getOwner() : nullptr;
    // Decided before endAim, which clears the selection these tests read. The button must still
    // carry the same skill, in case it was bound anew meanwhile.
    const bool cast = button != nullptr && skill != nullptr && button->getSkill() == skill && owner != nullptr &&
        owner->ifCanUseSkill() && button->isReady();
    endAim();
    // Runs last, when the menu has already let go of the selection and hidden the markers.
    if (cast) skill->active(m_aimPoint);
}

void QMSkillCastMenu::onTouchCancelled(engine::Touch*, engine::Event*) {
    m_touching = false;
    endAim();
}

void QMSkillCastMenu::endAim() {
    hideAreaSelect();
    m_selected = -1;
    m_selectedSkill = nullptr;
}

// Mode 1 shows an arrow from the caster to the point, mode 2 a circle on the point; other modes
// show nothing.
void QMSkillCastMenu::showAim(QMLuaMainSkill* skill, const engine::Vec2& point) {
    if (skill == nullptr) return;
    const engine::Size size = skill->getSelectionSize();
    if (skill->getSelectionMode() == 1) {
        QMUnit* owner = skill->getOwner();
        if (owner == nullptr) return;
        const engine::Vec2 centre = owner->getBodyColliderCenter();
        // The body centre is given in the space of the owner's parent, so it goes through world
        // space into that of the menu.
        m_arrow->setPosition(
            convertToNodeSpace(owner->getParent() ? owner->getParent()->convertToWorldSpace(centre) : centre));
        m_arrow->setVisible(true);
        m_arrow->setScaleY(size.height / kArrowHeight);
        // Needs the arrow's position set above, because length and angle are measured from it.
        moveAim(skill, point);
    } else if (skill->getSelectionMode() == 2) {
        engine::Node* circle = getAimCircle();
        circle->setVisible(true);
        circle->setPosition(convertToNodeSpace(point));
        // The circle is scaled from its base size: a selection twice as wide as kCircleSize gives
        // a factor of 2.
        circle->setScaleX(size.width / kCircleSize);
        circle->setScaleY(size.height / kCircleSize);
    }
}

void QMSkillCastMenu::moveAim(QMLuaMainSkill* skill, const engine::Vec2& point) {
    if (skill == nullptr) return;
    const engine::Vec2 local = convertToNodeSpace(point);
    if (skill->getSelectionMode() == 1) {
        const engine::Vec2 d = local - m_arrow->getPosition();
        // An offset of (300, 400) gives a length of 500, unless kArrowMinLength is greater. The
        // minimum keeps the arrow visible when the aim is close to the caster.
        const float length = std::max(std::sqrt(d.x * d.x + d.y * d.y), kArrowMinLength);
        m_arrow->setContentSize(engine::Size(length, kArrowHeight));
        // atan2 counts counter-clockwise in radians, the node clockwise in degrees: an offset of
        // (100, 100) becomes a rotation of -45.
        m_arrow->setRotation(-std::atan2(d.y, d.x) * 180.0f / kPi);
    } else if (skill->getSelectionMode() == 2) {
        getAimCircle()->setPosition(local);
    }
}

void QMSkillCastMenu::hideAreaSelect() {
    m_arrow->setVisible(false);
    getAimCircle()->setVisible(false);
}

LayoutNodes QMSkillCastMenu::addHudLayout(const char* file) {
    getDimMask()->setVisible(false);
    engine::Node* root = addLayout(file);
    m_hudTimeline = getLayoutTimeline();
    // Without a timeline the root is withheld from the lookup, since the menus use the timeline
    // unchecked.
    LayoutNodes nodes(m_hudTimeline ? root : nullptr, file);
    // The result is not kept; the lookup only records whether the panel is there.
    nodes.find("Panel_Battle_Top");
    m_hudBottom = nodes.find("Panel_Battle_Bottom");
    return nodes;
}

// Works on the caller's nodes, so a missing part of the switch shows up in the caller's own
// completeness check.
void QMSkillCastMenu::findAutoSwitch(LayoutNodes& nodes) {
    m_btnAuto = nodes.find<engine::ui::Button>("btn_auto");
    m_autoOn = nodes.find<engine::Sprite>("sp_auto_on");
    m_autoOff = nodes.find<engine::Sprite>("sp_auto_off");
    if (m_btnAuto != nullptr) m_btnAuto->addClickEventListener([this](engine::Ref*) { toggleAuto(); });
}

void QMSkillCastMenu::showAuto(bool on) {
    m_autoOn->setVisible(on);
    m_autoOff->setVisible(!on);
}

// The flag is kept by the derived menu, not here. The new value is worked out once, before the
// switch, so the setting and the sprites cannot differ.
void QMSkillCastMenu::toggleAuto() {
    const bool on = !autoBattleOn();
    switchAutoBattle(on);
    showAuto(on);
}
