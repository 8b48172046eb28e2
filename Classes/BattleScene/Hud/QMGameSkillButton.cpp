/*
 * Shows whether a hero's main skill can be used and keeps the flags behind isReady(). After
 * bindMainSkill(), update() first checks whether the owner can act, then lets readiness() refresh
 * overlay, highlight and flags, and reacts just to changes of the flags. setEnable() switches
 * between the darkened and the live look, and refreshUI() brings the live look up to date without
 * any effect. All of them reach the skill through the handle, which may have become null.
 */
#include "Classes/BattleScene/Hud/QMGameSkillButton.h"

#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/BattleScene/HeroCard/QMHeroLook.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/app/actions/FadeTo.h"
#include "engine/app/actions/RepeatForever.h"
#include "engine/app/actions/Sequence.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/TextBase.h"

#include <string>

namespace {

const engine::Color3B kDark(50, 50, 50);

} // namespace

QMGameSkillButton* QMGameSkillButton::create() { return engine::makeAutoreleased<QMGameSkillButton>(); }

bool QMGameSkillButton::init() {
    if (!engine::Node::init()) return false;
    // Both this node and the layout root must pass their colour on, or the dark tint of
    // setEnable() would not reach the pictures.
    setCascadeColorEnabled(true);
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    LayoutNodes nodes(root, kLayoutFile);
    m_skillNode = nodes.find("Node_Skill");
    m_icon = nodes.find<engine::Sprite>("sp_icon");
    m_highlight = nodes.find<engine::Sprite>("sp_highlight");
    m_rangeIcon = nodes.find<engine::Sprite>("sp_attack_type");
    m_costBg = nodes.find<engine::Sprite>("sp_costBg");
    m_level = nodes.find<engine::ui::TextBase>("lbl_level");
    m_cost = nodes.find<engine::ui::TextBase>("lbl_cost");
    engine::Node* background = nodes.find("sp_button_bg");
    if (!nodes.complete()) return false;
    root->setCascadeColorEnabled(true);
    addChild(root);
    m_size = background->getContentSize();
    // Stays hidden until bindMainSkill() has a skill to show.
    m_skillNode->setVisible(false);

    m_charge = SkeletonManager::getInstance()->createAnimation("spine/ui/ui_effect.json", "spine/ui/ui_effect.atlas");
    if (m_charge != nullptr) {
        m_charge->setVisible(false);
        m_skillNode->addChild(m_charge, 5);
    }
    engine::Sprite* shade = engine::Sprite::createWithSpriteFrameName("g_white_shade.png");
    if (shade == nullptr) shade = engine::Sprite::create();
    m_overlay = engine::ProgressTimer::create(shade);
    m_overlay->setType(engine::ProgressTimer::Type::RADIAL);
    // Mirrored in x, which turns the sweep of the radial overlay the other way round.
    m_overlay->setScaleX(-1.0f);
    m_overlay->setPercentage(0.0f);
    m_skillNode->addChild(m_overlay, 4);

    m_enabled = false;
    m_cooldownReady = true;
    m_energyReady = true;
    m_highlight->setVisible(false);
    m_highlight->setOpacity(50);
    // Pulses for as long as the button lives; whether it is seen depends on setVisible() in
    // readiness() and setEnable().
    m_highlight->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.5f, 255), engine::FadeTo::create(0.5f, 175))));
    return true;
}

QMLuaMainSkill* QMGameSkillButton::getSkill() const { return m_skill.get(); }

// Both flags start as true, so on the first update a skill that is not ready counts as a change
// and greys the icon, while one that is ready from the start plays no charge effect. A null skill
// leaves the button as it was.
void QMGameSkillButton::bindMainSkill(QMLuaMainSkill* skill) {
    if (skill == nullptr) return;
    m_enabled = true;
    m_skillNode->setVisible(true);
    // An owner that is not a hero gives id 0 and keeps the layout's range icon. Without a player
    // record for the id the level shows 1.
    const auto* hero = dynamic_cast<const QMBaseHero*>(skill->getOwner());
    const int heroId = hero ? hero->getHeroId() : 0;
    const auto* record = PlayerNetData::getInstance()->getHero(heroId);
    m_icon->setTexture(QMHeroLook::iconPicture(heroId));
    if (const char* range = hero ? QMHeroLook::rangeIcon(hero->getRow().atkRange) : nullptr) {
        m_rangeIcon->setSpriteFrame(range);
    }
    m_level->setString(std::to_string(record ? record->level() : 1));
    m_skill = skill;
    // The label drops any fraction of the cost; readiness() compares the cost uncut.
    m_cost->setString(std::to_string(static_cast<int>(skill->getCost())));
    scheduleUpdate();
}

// The node's origin is the middle of the button: an origin at (300, 100) with a size of 80 x 80
// gives a rectangle starting at (260, 60).
engine::Rect QMGameSkillButton::getRect() const {
    const engine::Vec2 origin = convertToWorldSpace(engine::Vec2());
    return engine::Rect(origin.x - m_size.width / 2, origin.y - m_size.height / 2, m_size.width, m_size.height);
}

// Meant for the icon and the highlight alone: any node other than m_icon is booked under
// highlightGrey_.
void QMGameSkillButton::look(engine::Node* node, bool grey) {
    // Asked every frame; a new program state only when the look changes.
    int& shown = node == m_icon ? iconGrey_ : highlightGrey_;
    if (shown == static_cast<int>(grey)) return;
    shown = static_cast<int>(grey);
    VornShaderManager* shaders = VornShaderManager::getInstance();
    node->setProgram(shaders->getProgram(grey ? VornShaderManager::Shader::Grey : VornShaderManager::Shader::Default));
}

// Needs a live skill; update() and refreshUI() check for it before they call.
void QMGameSkillButton::readiness() {
    QMLuaMainSkill* skill = m_skill.get();
    const Skill_Info* row = skill->getRow();
    const float total = row ? row->cd : 0.0f;
    // The share of the cooldown still to run: 2 of 8 seconds left gives 25 %. A missing row or a
    // cooldown of 0 leaves the overlay empty.
    m_overlay->setPercentage(total > 0.0f ? skill->getCooldown() * 100.0f / total : 0.0f);
    m_cooldownReady = skill->getCooldown() <= 0.0f;
    m_highlight->setVisible(m_cooldownReady);
    m_energyReady = skill->getCost() <= QMGameState::getInstance()->energy;
    // With the cooldown over but too little energy, the highlight stays visible in grey.
    look(m_highlight, !m_energyReady);
}

void QMGameSkillButton::update(float) {
    QMLuaMainSkill* skill = m_skill.get();
    QMUnit* owner = skill ? skill->getOwner() : nullptr;
    // A fallen hero (or one already freed) can do nothing more.
    const bool canAct = owner != nullptr && owner->ifCanUseSkill();
    // Acts just on the change, so a hero that stays unable to act costs no repainting. This return
    // also keeps readiness() from running on a null skill.
    if (m_enabled && !canAct) {
        setEnable(false);
        return;
    }
    if (!m_enabled) {
        // refreshUI() sets the flags here, so a hero that recovers with its skill ready gets the
        // normal look without a charge effect.
        if (canAct) setEnable(true);
        return;
    }
    // Kept from the last frame because readiness() overwrites both flags.
    const bool cooldownBefore = m_cooldownReady;
    const bool energyBefore = m_energyReady;
    readiness();
    if (cooldownBefore == m_cooldownReady && energyBefore == m_energyReady) return;
    if (m_cooldownReady && m_energyReady) {
        if (QMGuideState::isInGuide(1)) {
            // The payload lives on the stack, so observers may use it just during the
            // notification.
            ResumeGuidePayload resume{1, 1};
            ObserverCenter::getInstance()->notify(EVENT_RESUME_GUIDE, &resume);
        }
        if (m_charge != nullptr) {
            m_charge->setVisible(true);
            m_charge->setAnimation(0, "xuli", false);
        }
        ++m_charges;
        look(m_icon, false);
    } else {
        // Cuts off a charge effect still running when the skill is used or the energy falls below
        // the cost.
        if (m_charge != nullptr) {
            m_charge->setVisible(false);
            m_charge->clearTracks();
        }
        look(m_icon, true);
    }
}

void QMGameSkillButton::setEnable(bool enable) {
    m_enabled = enable;
    if (enable) {
        setColor(engine::Color3B::WHITE);
        refreshUI();
        return;
    }
    // Takes off the grey program first, so that the dark tint lies on the normal picture. The two
    // flags keep their old values; isReady() is false through m_enabled.
    look(m_highlight, false);
    look(m_icon, false);
    setColor(kDark);
    m_highlight->setVisible(false);
    if (m_charge != nullptr) {
        m_charge->clearTracks();
        m_charge->setVisible(false);
    }
    m_overlay->setPercentage(0.0f);
}

void QMGameSkillButton::refreshUI() {
    if (m_skill.get() == nullptr) return;
    readiness();
    look(m_icon, !(m_cooldownReady && m_energyReady));
}
