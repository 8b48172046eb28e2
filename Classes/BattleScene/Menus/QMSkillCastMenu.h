#pragma once
// What the fight HUDs share: one main-skill button per hero of the player with
// the energy bar, and casting by touch. A finger on a ready button picks that
// hero's main skill; moving out of the button aims it (an arrow from the hero,
// or a circle on the ground); lifting casts it at the aim point. Each HUD says
// whether the hand is locked out (its auto-battle flag) and how a finger point
// becomes an aim point.
//
// One touch at a time, none while auto battle is on (they pass to what lies
// below). A cancelled touch, or one that ends after its hero can no longer
// cast, casts nothing and costs nothing; the next touch works as usual.
// Both also carry the auto-battle switch ("btn_auto" with its on and off
// marks "sp_auto_on" / "sp_auto_off"): while auto battle is on, the hand is
// locked out.
//
// Main thread only.

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/BattleScene/Hud/QMGameSkillButton.h"
#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"

#include <vector>

namespace engine {
class ActionTimeline;
class Scale9Sprite;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class ImageView;
} // namespace ui
} // namespace engine
class LayoutNodes;
class QMGameEnergyBar2;
class QMLuaMainSkill;

class QMSkillCastMenu : public QMStaticLayer {
public:
    static constexpr float kArrowHeight = 65.0f;
    static constexpr float kArrowMinLength = 170.0f;
    static constexpr float kCircleSize = 128.0f;
    static constexpr int kButtons = 6;
    static constexpr int kEnergyUnits = 10;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void hideAreaSelect();

    const std::vector<QMGameSkillButton*>& getSkillButtons() const { return m_buttons; }
    int getSelected() const { return m_selected; }
    // The skill picked by the current touch, or null.
    QMLuaMainSkill* getSelectedSkill() const;
    engine::Vec2 getAimPoint() const { return m_aimPoint; }
    bool isTouching() const { return m_touching; }
    QMGameEnergyBar2* getEnergyBar() const { return m_energyBar; }
    engine::Node* getAimArrow() const;
    engine::Node* getAimCircle() const;

    engine::ui::Button* getAutoButton() const { return m_btnAuto; }
    engine::Sprite* getAutoOn() const { return m_autoOn; }
    engine::Sprite* getAutoOff() const { return m_autoOff; }

protected:
    // The HUD's layout added with its timeline and the dim mask hidden; its "Panel_Battle_Top" and
    // "Panel_Battle_Bottom" looked up. Further lookups go on through the nodes returned, which fail when the file,
    // its timeline or a panel is missing.
    LayoutNodes addHudLayout(const char* file);
    engine::ActionTimeline* getHudTimeline() const { return m_hudTimeline; }
    engine::Node* getHudBottom() const { return m_hudBottom; }

    // The aim markers, the energy bar at (160, 165) in `bottom`, and the
    // listener's cancel; false when the energy bar cannot be built.
    bool initSkillCast(engine::Node* bottom);
    // Six buttons at (100 + 165 i, 80) in `skillBar`, button i bound to
    // skills[i] when there is one; the energy bar's cap and background.
    void rebuildSkillButtons(engine::ui::ImageView* skillBar, engine::ui::ImageView* energyBg,
                             const std::vector<QMLuaMainSkill*>& skills);
    // Buttons gone, no aim, no touch in progress.
    void clearSkillCast();

    // The arrow from the skill's hero, or the circle on the ground, by the
    // skill's aim kind; moveAim follows the finger.
    void showAim(QMLuaMainSkill* skill, const engine::Vec2& point);
    void moveAim(QMLuaMainSkill* skill, const engine::Vec2& point);

    // The switch's nodes in the layout (a missing one fails `nodes`); a click turns auto battle over.
    void findAutoSwitch(LayoutNodes& nodes);
    void showAuto(bool on);
    // Turns auto battle over: the HUD's flag and AI, then the marks.
    void toggleAuto();
    // The HUD's auto-battle flag, and turning it (with its AI) on or off.
    virtual bool autoBattleOn() const = 0;
    virtual void switchAutoBattle(bool on) = 0;
    // True while auto battle leaves no skill to the hand.
    bool handLockedOut() const { return autoBattleOn(); }
    // Where a finger outside the picked button aims.
    virtual engine::Vec2 aimFromFinger(const engine::Vec2& finger, const QMLuaMainSkill& skill) const {
        (void)skill;
        return finger;
    }

private:
    QMGameSkillButton* selectedButton() const;
    void endAim();

    std::vector<QMGameSkillButton*> m_buttons; // children of the skill bar
    // Buttons built with the menu, for its first opening (not yet children).
    std::vector<engine::RefPtr<QMGameSkillButton>> spareButtons_;
    // The energy row built with the menu has not been shown yet.
    bool freshEnergyRow_ = false;
    int m_selected = -1;
    QMHandle<QMLuaMainSkill> m_selectedSkill;
    engine::Vec2 m_aimPoint;
    engine::Scale9Sprite* m_arrow = nullptr; // child, z -1
    engine::SkeletonAnimation* m_circle = nullptr; // child, z -1; may be null
    engine::Node* m_circleHolder = nullptr; // stands in for a missing circle skeleton
    QMGameEnergyBar2* m_energyBar = nullptr;
    bool m_touching = false;
    engine::ActionTimeline* m_hudTimeline = nullptr; // runs on the layout's root
    engine::Node* m_hudBottom = nullptr;
    engine::ui::Button* m_btnAuto = nullptr;
    engine::Sprite* m_autoOn = nullptr;
    engine::Sprite* m_autoOff = nullptr;
};
