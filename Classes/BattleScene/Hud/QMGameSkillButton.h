#pragma once
// One hero's main-skill button in the battle menus ("ui/GameSkillButton.csb"):
// portrait, level, energy cost, a radial cooldown overlay, a pulsing highlight
// while the cooldown is over and a charge effect on the frame the skill
// becomes usable. A hero that cannot act (stunned, dead) darkens its button.
//
//   auto* button = QMGameSkillButton::create();
//   bar->addChild(button);
//   button->bindMainSkill(hero->getMainSkill());
//   if (button->getRect().containsPoint(touch) && button->isReady()) ...
//
// The skill is held by handle: a button whose hero was swept shows nothing
// more and is never ready. Main thread only.

#include "Classes/Battle/Handle/QMHandle.h"
#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

namespace engine {
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
namespace ui {
class TextBase;
}
} // namespace engine
class QMLuaMainSkill;

class QMGameSkillButton : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "ui/GameSkillButton.csb";

    static QMGameSkillButton* create();
    bool init() override;

    void bindMainSkill(QMLuaMainSkill* skill);
    QMLuaMainSkill* getSkill() const;
    // The button's rectangle in world space.
    engine::Rect getRect() const;
    void setEnable(bool enable);
    void refreshUI();
    void update(float dt) override;

    bool isEnabledButton() const { return m_enabled; }
    bool isCooldownReady() const { return m_cooldownReady; }
    bool isEnergyReady() const { return m_energyReady; }
    // Enabled, cooldown over and enough energy: a touch may pick it.
    bool isReady() const { return getSkill() != nullptr && m_enabled && m_cooldownReady && m_energyReady; }

    engine::Node* getSkillNode() const { return m_skillNode; }
    engine::Sprite* getIcon() const { return m_icon; }
    engine::Sprite* getHighlight() const { return m_highlight; }
    engine::ProgressTimer* getCooldownOverlay() const { return m_overlay; }
    engine::SkeletonAnimation* getChargeEffect() const { return m_charge; }
    engine::ui::TextBase* getCostLabel() const { return m_cost; }
    engine::ui::TextBase* getLevelLabel() const { return m_level; }
    // How often the charge effect started (tests).
    int getChargeCount() const { return m_charges; }

private:
    // Overlay, highlight and the two flags from the skill and the energy.
    void readiness();
    void look(engine::Node* node, bool grey);

    engine::Node* m_skillNode = nullptr;
    engine::Sprite* m_icon = nullptr;
    engine::Sprite* m_highlight = nullptr;
    engine::Sprite* m_rangeIcon = nullptr;
    engine::Sprite* m_costBg = nullptr;
    engine::ui::TextBase* m_level = nullptr;
    QMHandle<QMLuaMainSkill> m_skill;
    engine::SkeletonAnimation* m_charge = nullptr; // may be null
    engine::ui::TextBase* m_cost = nullptr;
    engine::ProgressTimer* m_overlay = nullptr;
    engine::Size m_size;
    bool m_enabled = false;
    bool m_cooldownReady = true;
    bool m_energyReady = true;
    int m_charges = 0;
    // The look last given to the icon and the highlight: -1 none yet, 0 normal, 1 grey.
    int iconGrey_ = -1;
    int highlightGrey_ = -1;
};
