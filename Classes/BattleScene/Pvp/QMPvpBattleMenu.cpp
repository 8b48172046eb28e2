/*
 * Shows both sides' names, levels, HP bars and the remaining seconds, and gives the player's
 * heroes their skill buttons. init() finds the widgets once, opening fills them from the battle
 * state and player data, and update() then reads the clock and both HP sums again on each call, so
 * nothing has to notify the menu of damage. The auto-battle choice lives in the user settings,
 * which both the toggle display and the casting lock read; switching it also starts or stops the
 * running auto AI.
 */
#include "Classes/BattleScene/Pvp/QMPvpBattleMenu.h"

#include "Classes/Battle/AI/QMPvpAutoAI.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/BattleScene/Pvp/PvpSideHp.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextBase.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Scales the 0 to 1 share to the bar's percentage, so 0.4 becomes 40.
float percentOf(UnitCamp camp) { return static_cast<float>(PvpSideHp::of(camp).share() * 100.0); }

} // namespace

QMPvpBattleMenu* QMPvpBattleMenu::create() { return engine::makeAutoreleased<QMPvpBattleMenu>(); }

bool QMPvpBattleMenu::init() {
    if (!QMStaticLayer::init()) return false;
    LayoutNodes nodes = addHudLayout(kLayoutFile);
    engine::Node* left = nodes.find("NodeLeft");
    engine::Node* right = nodes.find("NodeRight");
    engine::Node* middle = nodes.find("NodeMiddle");
    // Each side's widgets are searched under that side's own node. The refresh methods use these
    // pointers without a null check, so init() has to fail when complete() returns false.
    if (left != nullptr) {
        m_playerLevel = nodes.find<engine::ui::TextBase>("lbl_level1", left);
        m_playerName = nodes.find<engine::ui::TextBase>("lbl_name1", left);
        m_playerHp = nodes.find<engine::ui::LoadingBar>("bar_hp1", left);
    }
    if (right != nullptr) {
        m_opponentLevel = nodes.find<engine::ui::TextBase>("lbl_level2", right);
        m_opponentName = nodes.find<engine::ui::TextBase>("lbl_name2", right);
        m_opponentHp = nodes.find<engine::ui::LoadingBar>("bar_hp2", right);
    }
    if (middle != nullptr) m_timeLabel = nodes.find<engine::ui::TextBMFont>("lbl_leftTime", middle);
    m_skillBar = nodes.find<engine::ui::ImageView>("img_skill_bg");
    m_energyBg = nodes.find<engine::ui::ImageView>("img_energy_bg");
    findAutoSwitch(nodes);
    if (!nodes.complete()) return false;
    return initSkillCast(getHudBottom());
}

// Labels and buttons are filled on every opening rather than in init(), because the opponent and
// the hero list come from the battle state and can differ by then.
float QMPvpBattleMenu::onOpen() {
    scheduleUpdate();
    refreshUI();
    getHudTimeline()->play("enter", false);
    return 0.0f;
}

float QMPvpBattleMenu::onClose() { return 0.0f; }

void QMPvpBattleMenu::showTop() { getHudTimeline()->play("start", false); }

void QMPvpBattleMenu::refreshUI() {
    refreshTopUI();
    refreshBottomUI();
}

// The cast drops the fraction: 59.9 seconds shows 59, and the label already reads 0 during the
// last second. The clamp keeps a negative clock from showing.
void QMPvpBattleMenu::showTimeLeft() {
    const float left = std::max(QMGameState::getInstance()->pvpTimeLeft, 0.0f);
    m_timeLabel->setString(std::to_string(static_cast<int>(left)));
}

// Without a base info record the player shows as level 1 with an empty name; without an opponent
// the level is 0. Both bars start full here and take their real shares at the next update().
void QMPvpBattleMenu::refreshTopUI() {
    const PlayerNetData* player = PlayerNetData::getInstance();
    m_playerLevel->setString(std::to_string(player->m_BaseInfo ? player->m_BaseInfo->level() : 1));
    m_playerName->setString(player->m_BaseInfo ? player->m_BaseInfo->nickname() : std::string());
    m_playerHp->setPercent(100.0f);
    const PvpOpponentData* opponent = QMGameState::getInstance()->opponent.get();
    m_opponentLevel->setString(std::to_string(opponent ? opponent->level : 0));
    m_opponentName->setString(opponent ? opponent->name : std::string());
    m_opponentHp->setPercent(100.0f);
    showTimeLeft();
}

void QMPvpBattleMenu::update(float) {
    showTimeLeft();
    m_playerHp->setPercent(percentOf(UnitCamp::Player));
    m_opponentHp->setPercent(percentOf(UnitCamp::Opponent));
}

void QMPvpBattleMenu::refreshBottomUI() {
    // Both sides share the hero list; the buttons are the player's heroes in list order.
    std::vector<QMLuaMainSkill*> skills;
    QMGameState::forEachLive(QMGameState::getInstance()->heroes, [&](QMUnit* unit) {
        // Opponent heroes sit in the same list and must not get buttons the player could press.
        if (unit->getCamp() != UnitCamp::Player) return;
        if (auto* hero = dynamic_cast<QMBaseHero*>(unit)) skills.push_back(hero->getMainSkill());
    });
    rebuildSkillButtons(m_skillBar, m_energyBg, skills);
    showAuto(QMUserSetting::getInstance()->pvpAutoBattle);
}

void QMPvpBattleMenu::onBtnAutoClick() { toggleAuto(); }

bool QMPvpBattleMenu::autoBattleOn() const { return QMUserSetting::getInstance()->pvpAutoBattle; }

// The AI object may not exist, in which case only the setting changes. The setting is written
// either way, so autoBattleOn() and the next refresh agree with the choice.
void QMPvpBattleMenu::switchAutoBattle(bool on) {
    if (QMPvpAutoAI* autoAI = QMGameState::getInstance()->pvpAutoAI.get()) {
        if (on) {
            autoAI->startPlayerAuto();
        } else {
            autoAI->stopPlayerAuto();
        }
    }
    QMUserSetting::getInstance()->setPvpAutoBattle(on);
}

void QMPvpBattleMenu::showAreaSelect(const engine::Vec2& point) { showAim(getSelectedSkill(), point); }

void QMPvpBattleMenu::moveAreaSelect(const engine::Vec2& point) { moveAim(getSelectedSkill(), point); }
