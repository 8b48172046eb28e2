/*
 * Keeps the display of a running fight in step with the battle. The widgets are looked up once in
 * init, which fails if one is missing, so the other methods use them unchecked. After that the
 * display changes in three ways: a full redraw when the menu opens, a poll of the ship's hit
 * points in update, and observer events for a new wave or a boss. Battle data is read afresh from
 * QMGameState at each use, because the ship, the stage controller or a hero may be absent. Buttons
 * and aiming live in QMSkillCastMenu; this class hands it the skills, the auto-battle setting and
 * the limit on the aim.
 */
#include "Classes/BattleScene/Menus/QMPveBattleMenu.h"

#include "Classes/Battle/AI/QMAutoAI.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/BattleScene/Hud/QMGameBossHpBar.h"
#include "Classes/BattleScene/Hud/QMGameSkillButton.h"
#include "Classes/BattleScene/Spawner/QMStageController.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBase.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Without base info the level counts as 1, so the level label and the experience needed still have
// a value to work with.
int playerLevel() {
    const PlayerNetData* player = PlayerNetData::getInstance();
    return player->m_BaseInfo ? player->m_BaseInfo->level() : 1;
}

// The index is both the place in the hero list and the number of the skill button. An index out of
// range and an entry that is not a QMBaseHero both give null, so callers have one case to handle.
QMBaseHero* heroAt(int index) {
    const auto& heroes = QMGameState::getInstance()->heroes;
    if (index < 0 || index >= static_cast<int>(heroes.size())) return nullptr;
    return dynamic_cast<QMBaseHero*>(heroes[index].get());
}

} // namespace

QMPveBattleMenu* QMPveBattleMenu::create() { return engine::makeAutoreleased<QMPveBattleMenu>(); }

bool QMPveBattleMenu::init() {
    if (!QMStaticLayer::init()) return false;
    LayoutNodes nodes = addHudLayout(kLayoutFile);
    m_rewardNode = nodes.find("Node_Reward");
    m_bossNode = nodes.find("Node_BossHpBar");
    engine::Node* ship = nodes.find("Node_ShipHp");
    // If the ship node is missing, that failed lookup is already recorded in nodes, so skipping
    // its children still ends in the failure below.
    if (ship != nullptr) {
        m_shipHpBar = nodes.find<engine::ui::LoadingBar>("bar_ship_hpbar", ship);
        m_shipHpText = nodes.find<engine::ui::TextBase>("lbl_ship_hp", ship);
        m_levelLabel = nodes.find<engine::ui::TextBase>("lbl_lv", ship);
        m_expBar = nodes.find<engine::ui::LoadingBar>("bar_expbar", ship);
    }
    m_btnPause = nodes.find<engine::ui::Button>("btn_pause");
    m_wavePanel = nodes.find<engine::Sprite>("sp_txt_bg");
    m_waveLabel = m_wavePanel ? nodes.find<engine::ui::TextBase>("txt_wave", m_wavePanel) : nullptr;
    m_coinLabel = nodes.find<engine::ui::TextBase>("lbl_reward");
    m_skillBar = nodes.find<engine::ui::ImageView>("img_skill_bg");
    m_energyBg = nodes.find<engine::ui::ImageView>("img_energy_bg");
    findAutoSwitch(nodes);
    // One check covers all the lookups above. It has to stand before the first use of a widget,
    // since nothing after it tests these pointers again.
    if (!nodes.complete()) return false;
    // Counterpart of onOpen, which turns the touch off before it plays "enter": the switch reacts
    // only once the animation has ended.
    getHudTimeline()->setAnimationEndCallFunc("enter", [this] { getAutoButton()->setTouchEnabled(true); });

    m_btnPause->addClickEventListener([this](engine::Ref*) { onPauseBtnClick(); });

    m_rewardIcon =
        SkeletonManager::getInstance()->createAnimation("spine/ui/ui_effect.json", "spine/ui/ui_effect.atlas");
    // The icon is decoration: without its skeleton the menu still works, and each later use tests
    // the pointer.
    if (m_rewardIcon != nullptr) {
        m_rewardIcon->setPosition(engine::Vec2(32, 42));
        m_rewardNode->addChild(m_rewardIcon);
    }

    // Needs the bottom panel that addHudLayout found, so it runs after the completeness check. Its
    // failure fails the whole init.
    return initSkillCast(getHudBottom());
}

void QMPveBattleMenu::onStaticEnter() {
    ObserverCenter::getInstance()->addObserver(this, &QMPveBattleMenu::onNewWaveStart, EVENT_NEW_WAVE_START);
    ObserverCenter::getInstance()->addObserver(this, &QMPveBattleMenu::onEnemySetAsBoss, EVENT_ENEMY_SET_AS_BOSS);
}

// Mirrors onStaticEnter: an observer added there must be removed here, or an event could still
// call a menu that has left the scene.
void QMPveBattleMenu::onStaticExit() {
    ObserverCenter::getInstance()->removeObserver(this, EVENT_NEW_WAVE_START);
    ObserverCenter::getInstance()->removeObserver(this, EVENT_ENEMY_SET_AS_BOSS);
}

float QMPveBattleMenu::onOpen() {
    scheduleUpdate();
    refreshUI();
    getAutoButton()->setTouchEnabled(false);
    getHudTimeline()->play("enter", false);
    return 0.0f;
}

float QMPveBattleMenu::onClose() {
    // The bar was created for one enemy id. Clearing the pointer as well makes the next boss event
    // build a new bar instead of using the removed one.
    if (m_bossBar != nullptr) {
        m_bossBar->removeFromParent();
        m_bossBar = nullptr;
    }
    unscheduleUpdate();
    clear();
    return 0.0f;
}

void QMPveBattleMenu::clear() { clearSkillCast(); }

// Polls the ship each frame, so no event is needed for damage or healing. With 450 of 600 hit
// points the text reads "450/600" and the bar stands at 75; a maximum of 0 gives an empty bar
// instead of a division by zero.
void QMPveBattleMenu::update(float) {
    QMBaseShip* ship = QMGameState::getInstance()->getShip();
    if (ship == nullptr || ship->getState() == nullptr) return;
    const int current = ship->getState()->getCurHp();
    const int maximum = static_cast<int>(ship->getState()->GetValue(StateType::Hp));
    m_shipHpText->setString(std::to_string(current) + "/" + std::to_string(maximum));
    m_shipHpBar->setPercent(maximum > 0 ? static_cast<float>(current) * 100.0f / static_cast<float>(maximum) : 0.0f);
}

void QMPveBattleMenu::refreshUI() {
    refreshTop();
    refreshBottom();
    // The first two stages of the first chapter teach the fight: no pause, no
    // auto battle until they are passed.
    const QMGameState* state = QMGameState::getInstance();
    if (state->chapterId != Constant::ID_TAG_CHAPTER * 1000 + 1 || (state->stageId != 1 && state->stageId != 2)) return;
    const auto* record =
        PlayerNetData::getInstance()->getStageRecord(state->storyType, state->chapterId, state->stageId);
    // Without a record the buttons stay visible; only the stage states 1 and 3 go on to hide them.
    if (record == nullptr || (record->stagestate() != 1 && record->stagestate() != 3)) return;
    m_btnPause->setVisible(false);
    getAutoButton()->setVisible(false);
    // refreshBottom has just shown one of these two sprites through showAuto, so the hiding must
    // come after it.
    getAutoOn()->setVisible(false);
    getAutoOff()->setVisible(false);
}

// Without a stage controller the total reads 0.
void QMPveBattleMenu::showWave(int wave) {
    const QMStageController* spawner = QMGameState::getInstance()->stageController;
    const int total = spawner ? spawner->getTotalWave() : 0;
    m_waveLabel->setString(std::to_string(wave) + "/" + std::to_string(total));
}

void QMPveBattleMenu::refreshTop() {
    refreshCoinLabel();
    const QMStageController* spawner = QMGameState::getInstance()->stageController;
    // The index counts from 0 here: index 0 of 5 waves, as well as a missing controller, shows as
    // wave 1. onNewWaveStart writes the index without adding 1.
    showWave((spawner ? spawner->getWaveIndex() : 0) + 1);
    if (m_rewardIcon != nullptr) m_rewardIcon->setAnimation(0, "jinbi_2", false);
    const QMBaseShip* ship = QMGameState::getInstance()->getShip();
    if (ship != nullptr && ship->getState() != nullptr) {
        const int maximum = static_cast<int>(ship->getState()->GetValue(StateType::Hp));
        m_shipHpText->setString(std::to_string(ship->getState()->getCurHp()) + "/" + std::to_string(maximum));
    }
    // The bar starts full whatever the text says; update then sets both from the ship's state.
    m_shipHpBar->setPercent(100.0f);
    const int level = playerLevel();
    m_levelLabel->setString(std::to_string(level));
    const int need = QMUpgradeFunc::calPlayerLevelUpNeedExp(level);
    const int exp = PlayerNetDataHelper::getInstance()->getCurLevelExp();
    // 30 points of 120 needed fill the bar to 25. When no experience is needed for the next level,
    // the bar is full.
    m_expBar->setPercent(need > 0 ? static_cast<float>(exp) * 100.0f / static_cast<float>(need) : 100.0f);
}

// For a dungeon type other than 1 and 2 the label keeps the text it has. Awards without gold show
// 0.
void QMPveBattleMenu::refreshCoinLabel() {
    const QMGameState* state = QMGameState::getInstance();
    if (state->dungeonType != 1 && state->dungeonType != 2) return;
    int coins = 0;
    for (const Reward& award : state->awards) {
        if (award.mainType == REWARD_CURRENCY && award.subType == CURRENCY_GOLD) coins = award.count;
    }
    m_coinLabel->setString(std::to_string(coins));
}

// Replaces the "jinbi_2" animation that refreshTop put on the same track, and runs once.
void QMPveBattleMenu::playRewardIconAni() {
    if (m_rewardIcon != nullptr) m_rewardIcon->setAnimation(0, "jinbi_1", false);
}

void QMPveBattleMenu::refreshBottom() {
    std::vector<QMLuaMainSkill*> skills;
    for (int i = 0; i < kButtons; ++i) {
        QMBaseHero* hero = heroAt(i);
        // A missing hero must add a null and not be skipped: the place in this list decides the
        // button. With heroes only at 0 and 2, button 1 stays unbound and button 2 still gets the
        // skill of hero 2.
        skills.push_back(hero ? hero->getMainSkill() : nullptr);
    }
    rebuildSkillButtons(m_skillBar, m_energyBg, skills);
    showAuto(QMUserSetting::getInstance()->autoBattle);
}

// Only sends the event; opening the dialog and halting the fight are left to the observers.
void QMPveBattleMenu::onPauseBtnClick() { ObserverCenter::getInstance()->notify(EVENT_OPEN_SETTING_DIALOG); }

void QMPveBattleMenu::onAutoBtnClick() { toggleAuto(); }

bool QMPveBattleMenu::autoBattleOn() const { return QMUserSetting::getInstance()->autoBattle; }

// The setting is saved even when the battle has no auto AI. It is what autoBattleOn reads, so the
// next toggle starts from the value stored here.
void QMPveBattleMenu::switchAutoBattle(bool on) {
    if (QMAutoAI* autoAI = QMGameState::getInstance()->autoAI.get()) {
        if (on) {
            autoAI->start();
        } else {
            autoAI->stop();
        }
    }
    QMUserSetting::getInstance()->setAutoBattle(on);
}

void QMPveBattleMenu::onNewWaveStart(int, void* data) {
    const QMStageController* spawner = QMGameState::getInstance()->stageController;
    showWave(spawner ? spawner->getWaveIndex() : 0);
    // The payload is a pointer to a bool: true hides the wave panel, while false or null leaves it
    // as it is.
    if (data != nullptr && *static_cast<bool*>(data)) m_wavePanel->setVisible(false);
}

// The first boss creates the bar. A later boss in the same fight gets no bar of its own: its hit
// points are added to the existing one and its level is set there. If the creation fails, the
// pointer stays null and the next event tries again.
void QMPveBattleMenu::onEnemySetAsBoss(int, void* data) {
    if (data == nullptr) return;
    const auto* boss = static_cast<BossPayload*>(data);
    if (m_bossBar == nullptr) {
        m_bossBar = QMGameBossHpBar::create(boss->enemyId);
        if (m_bossBar == nullptr) return;
        m_bossNode->addChild(m_bossBar);
    }
    m_bossBar->addMaxHp(boss->maxHp);
    m_bossBar->setLv(boss->level);
}

// --- casting by touch -------------------------------------------------------

engine::Vec2 QMPveBattleMenu::aimFromFinger(const engine::Vec2& finger, const QMLuaMainSkill& skill) const {
    // Keeps the left edge of the selection from passing the left border of the enemy area. With a
    // width of 200, a finger 40 to the right of the border aims 100 to the right of it; the height
    // of the finger is kept.
    const float width = skill.getSelectionSize().width;
    return engine::Vec2(std::max(finger.x, Constant::ENEMY_AREA_LEFT + width * 0.5f), finger.y);
}

// Lets a caller aim by hero index. An index without a hero ends in a null skill, which showAim
// ignores.
void QMPveBattleMenu::showAreaSelect(int index, const engine::Vec2& point) {
    QMBaseHero* hero = heroAt(index);
    showAim(hero ? hero->getMainSkill() : nullptr, point);
}

void QMPveBattleMenu::moveAreaSelect(int index, const engine::Vec2& point) {
    QMBaseHero* hero = heroAt(index);
    moveAim(hero ? hero->getMainSkill() : nullptr, point);
}
