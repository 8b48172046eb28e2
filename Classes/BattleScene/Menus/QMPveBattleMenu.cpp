#include "Classes/BattleScene/Menus/QMPveBattleMenu.h"

#include "Classes/Battle/AI/QMAutoAI.h"
#include "Classes/Battle/AI/QMHeroAI.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/BattleScene/Hud/QMGameBossHpBar.h"
#include "Classes/BattleScene/Hud/QMGameEnergyBar2.h"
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
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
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

constexpr float kPi = 3.14159274f;

int playerLevel() {
    const PlayerNetData* player = PlayerNetData::getInstance();
    return player->m_BaseInfo ? player->m_BaseInfo->level() : 1;
}

QMBaseHero* heroAt(int index) {
    const auto& heroes = QMGameState::getInstance()->heroes;
    if (index < 0 || index >= static_cast<int>(heroes.size())) return nullptr;
    return dynamic_cast<QMBaseHero*>(heroes[index].get());
}

} // namespace

QMPveBattleMenu* QMPveBattleMenu::create() { return engine::makeAutoreleased<QMPveBattleMenu>(); }

bool QMPveBattleMenu::init() {
    if (!QMStaticLayer::init()) return false;
    getDimMask()->setVisible(false);
    m_selected = -1;
    m_touching = false;
    m_aimPoint = engine::Vec2();

    m_root = addLayout(kLayoutFile);
    m_timeline = getLayoutTimeline();
    LayoutNodes nodes(m_timeline ? m_root : nullptr, kLayoutFile);
    m_top = nodes.find("Panel_Battle_Top");
    m_bottom = nodes.find("Panel_Battle_Bottom");
    m_rewardNode = nodes.find("Node_Reward");
    m_bossNode = nodes.find("Node_BossHpBar");
    engine::Node* ship = nodes.find("Node_ShipHp");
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
    m_btnAuto = nodes.find<engine::ui::Button>("btn_auto");
    m_autoOn = nodes.find<engine::Sprite>("sp_auto_on");
    m_autoOff = nodes.find<engine::Sprite>("sp_auto_off");
    if (!nodes.complete()) return false;
    m_timeline->setAnimationEndCallFunc("enter", [this] { m_btnAuto->setTouchEnabled(true); });

    m_btnPause->addClickEventListener([this](engine::Ref*) { onPauseBtnClick(); });
    m_btnAuto->addClickEventListener([this](engine::Ref*) { onAutoBtnClick(); });
    // A touch the system takes back must not leave the menu waiting for its end.
    getTouchListener()->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };

    m_rewardIcon =
        SkeletonManager::getInstance()->createAnimation("spine/ui/ui_effect.json", "spine/ui/ui_effect.atlas");
    if (m_rewardIcon != nullptr) {
        m_rewardIcon->setPosition(engine::Vec2(32, 42));
        m_rewardNode->addChild(m_rewardIcon);
    }

    m_arrow = engine::Scale9Sprite::create("pic/ui/select_arrow.png", engine::Rect(10, 0, 40, 65));
    if (m_arrow == nullptr) m_arrow = engine::Scale9Sprite::create();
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
        m_circleHolder = engine::Node::create();
        m_circleHolder->setVisible(false);
        addChild(m_circleHolder, -1);
    }

    // The buttons of the first opening are built with the menu, while the
    // battle loads: building six of them is the heaviest part of the frame the
    // fight's menu opens in. A later opening builds fresh ones.
    SkeletonManager::getInstance()->addSkeletonData("spine/ui/ui_energybar.json", "spine/ui/ui_energybar.atlas");
    for (int i = 0; i < kButtons; ++i) {
        if (QMGameSkillButton* button = QMGameSkillButton::create()) spareButtons_.emplace_back(button);
    }

    m_energyBar = QMGameEnergyBar2::create();
    if (m_energyBar == nullptr) return false;
    m_energyBar->setPosition(engine::Vec2(160, 165));
    m_bottom->addChild(m_energyBar);
    // Its row of units, for the first opening too.
    m_energyBar->setMaxEnergy(kEnergyUnits);
    freshEnergyRow_ = true;
    return true;
}

engine::Node* QMPveBattleMenu::getAimArrow() const { return m_arrow; }

engine::Node* QMPveBattleMenu::getAimCircle() const {
    return m_circle != nullptr ? static_cast<engine::Node*>(m_circle) : m_circleHolder;
}

void QMPveBattleMenu::onStaticEnter() {
    ObserverCenter::getInstance()->addObserver(this, &QMPveBattleMenu::onNewWaveStart, EVENT_NEW_WAVE_START);
    ObserverCenter::getInstance()->addObserver(this, &QMPveBattleMenu::onEnemySetAsBoss, EVENT_ENEMY_SET_AS_BOSS);
}

void QMPveBattleMenu::onStaticExit() {
    ObserverCenter::getInstance()->removeObserver(this, EVENT_NEW_WAVE_START);
    ObserverCenter::getInstance()->removeObserver(this, EVENT_ENEMY_SET_AS_BOSS);
}

float QMPveBattleMenu::onOpen() {
    scheduleUpdate();
    refreshUI();
    m_btnAuto->setTouchEnabled(false);
    m_timeline->play("enter", false);
    return 0.0f;
}

float QMPveBattleMenu::onClose() {
    if (m_bossBar != nullptr) {
        m_bossBar->removeFromParent();
        m_bossBar = nullptr;
    }
    unscheduleUpdate();
    clear();
    return 0.0f;
}

void QMPveBattleMenu::clear() {
    for (QMGameSkillButton* button : m_buttons) button->removeFromParent();
    m_buttons.clear();
    m_aimPoint = engine::Vec2();
    m_selected = -1;
    m_touching = false;
    hideAreaSelect();
}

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
    if (record == nullptr || (record->stagestate() != 1 && record->stagestate() != 3)) return;
    m_btnPause->setVisible(false);
    m_btnAuto->setVisible(false);
    m_autoOn->setVisible(false);
    m_autoOff->setVisible(false);
}

void QMPveBattleMenu::showWave(int wave) {
    const QMStageController* spawner = QMGameState::getInstance()->stageController;
    const int total = spawner ? spawner->getTotalWave() : 0;
    m_waveLabel->setString(std::to_string(wave) + "/" + std::to_string(total));
}

void QMPveBattleMenu::refreshTop() {
    refreshCoinLabel();
    const QMStageController* spawner = QMGameState::getInstance()->stageController;
    showWave((spawner ? spawner->getWaveIndex() : 0) + 1);
    if (m_rewardIcon != nullptr) m_rewardIcon->setAnimation(0, "jinbi_2", false);
    const QMBaseShip* ship = QMGameState::getInstance()->getShip();
    if (ship != nullptr && ship->getState() != nullptr) {
        const int maximum = static_cast<int>(ship->getState()->GetValue(StateType::Hp));
        m_shipHpText->setString(std::to_string(ship->getState()->getCurHp()) + "/" + std::to_string(maximum));
    }
    m_shipHpBar->setPercent(100.0f);
    const int level = playerLevel();
    m_levelLabel->setString(std::to_string(level));
    const int need = QMUpgradeFunc::calPlayerLevelUpNeedExp(level);
    const int exp = PlayerNetDataHelper::getInstance()->getCurLevelExp();
    m_expBar->setPercent(need > 0 ? static_cast<float>(exp) * 100.0f / static_cast<float>(need) : 100.0f);
}

void QMPveBattleMenu::refreshCoinLabel() {
    const QMGameState* state = QMGameState::getInstance();
    if (state->dungeonType != 1 && state->dungeonType != 2) return;
    int coins = 0;
    for (const Reward& award : state->awards) {
        if (award.mainType == REWARD_CURRENCY && award.subType == CURRENCY_GOLD) coins = award.count;
    }
    m_coinLabel->setString(std::to_string(coins));
}

void QMPveBattleMenu::playRewardIconAni() {
    if (m_rewardIcon != nullptr) m_rewardIcon->setAnimation(0, "jinbi_1", false);
}

void QMPveBattleMenu::showAuto(bool on) {
    m_autoOn->setVisible(on);
    m_autoOff->setVisible(!on);
}

void QMPveBattleMenu::refreshBottom() {
    if (!freshEnergyRow_) m_energyBar->setMaxEnergy(kEnergyUnits);
    freshEnergyRow_ = false;
    m_energyBg->setContentSize(engine::Size(370, 38));
    for (QMGameSkillButton* button : m_buttons) button->removeFromParent();
    m_buttons.clear();
    for (int i = 0; i < kButtons; ++i) {
        QMGameSkillButton* button = nullptr;
        if (!spareButtons_.empty()) {
            // Held by the bar from here on.
            button = spareButtons_.back().get();
            m_skillBar->addChild(button);
            spareButtons_.pop_back();
        } else {
            button = QMGameSkillButton::create();
            if (button == nullptr) continue;
            m_skillBar->addChild(button);
        }
        button->setPosition(engine::Vec2(100.0f + 165.0f * static_cast<float>(i), 80.0f));
        m_buttons.push_back(button);
        if (QMBaseHero* hero = heroAt(i)) button->bindMainSkill(hero->getMainSkill());
    }
    showAuto(QMUserSetting::getInstance()->autoBattle);
}

void QMPveBattleMenu::onPauseBtnClick() { ObserverCenter::getInstance()->notify(EVENT_OPEN_SETTING_DIALOG); }

void QMPveBattleMenu::onAutoBtnClick() {
    QMUserSetting* setting = QMUserSetting::getInstance();
    QMAutoAI* autoAI = QMGameState::getInstance()->autoAI.get();
    if (setting->autoBattle) {
        if (autoAI != nullptr) autoAI->stop();
        setting->setAutoBattle(false);
        showAuto(false);
    } else {
        if (autoAI != nullptr) autoAI->start();
        setting->setAutoBattle(true);
        showAuto(true);
    }
}

void QMPveBattleMenu::onNewWaveStart(int, void* data) {
    const QMStageController* spawner = QMGameState::getInstance()->stageController;
    showWave(spawner ? spawner->getWaveIndex() : 0);
    if (data != nullptr && *static_cast<bool*>(data)) m_wavePanel->setVisible(false);
}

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

QMGameSkillButton* QMPveBattleMenu::selectedButton() const {
    return m_selected >= 0 && m_selected < static_cast<int>(m_buttons.size()) ? m_buttons[m_selected] : nullptr;
}

bool QMPveBattleMenu::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (m_touching || QMUserSetting::getInstance()->autoBattle) return false;
    m_touching = true;
    leftButton_ = false;
    if (m_selected >= 0) return true;
    const engine::Vec2 point = touch->getLocation();
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        QMGameSkillButton* button = m_buttons[i];
        if (!button->getRect().containsPoint(point) || !button->isReady()) continue;
        m_selected = i;
        QMBaseHero* hero = heroAt(i);
        auto* ai = hero ? dynamic_cast<QMHeroAI*>(hero->getAI()) : nullptr;
        m_aimPoint = ai ? ai->getPosByMainSkill() : point;
        if (button->getSkill()->getSelectionMode() != 0) showAreaSelect(i, m_aimPoint);
        break;
    }
    return true;
}

void QMPveBattleMenu::onTouchMoved(engine::Touch* touch, engine::Event*) {
    QMGameSkillButton* button = selectedButton();
    if (button == nullptr || button->getSkill() == nullptr) return;
    const engine::Vec2 point = touch->getLocation();
    if (button->getRect().containsPoint(point)) return;
    leftButton_ = true;
    const float width = button->getSkill()->getSelectionSize().width;
    m_aimPoint = engine::Vec2(std::max(point.x, Constant::ENEMY_AREA_LEFT + width * 0.5f), point.y);
    moveAreaSelect(m_selected, m_aimPoint);
}

void QMPveBattleMenu::onTouchEnded(engine::Touch*, engine::Event*) {
    m_touching = false;
    QMGameSkillButton* button = selectedButton();
    if (button == nullptr) {
        endAim();
        return;
    }
    hideAreaSelect();
    // The hero may have died or been stunned while the finger was down: then
    // the skill is neither paid nor cast.
    QMLuaMainSkill* skill = button->getSkill();
    QMUnit* owner = skill ? skill->getOwner() : nullptr;
    if (skill != nullptr && owner != nullptr && owner->ifCanUseSkill() && button->isReady()) skill->active(m_aimPoint);
    m_selected = -1;
}

void QMPveBattleMenu::onTouchCancelled(engine::Touch*, engine::Event*) {
    m_touching = false;
    endAim();
}

void QMPveBattleMenu::endAim() {
    hideAreaSelect();
    m_selected = -1;
}

void QMPveBattleMenu::showAreaSelect(int index, const engine::Vec2& point) {
    QMBaseHero* hero = heroAt(index);
    QMLuaMainSkill* skill = hero ? hero->getMainSkill() : nullptr;
    if (skill == nullptr) return;
    const engine::Size size = skill->getSelectionSize();
    if (skill->getSelectionMode() == 1) {
        const engine::Vec2 from =
            convertToNodeSpace(hero->getParent() ? hero->getParent()->convertToWorldSpace(hero->getBodyColliderCenter())
                                                 : hero->getBodyColliderCenter());
        m_arrow->setPosition(from);
        m_arrow->setVisible(true);
        m_arrow->setScaleY(size.height / kArrowHeight);
        moveAreaSelect(index, point);
    } else if (skill->getSelectionMode() == 2) {
        engine::Node* circle = getAimCircle();
        circle->setVisible(true);
        circle->setPosition(convertToNodeSpace(point));
        circle->setScaleX(size.width / kCircleSize);
        circle->setScaleY(size.height / kCircleSize);
    }
}

void QMPveBattleMenu::moveAreaSelect(int index, const engine::Vec2& point) {
    QMBaseHero* hero = heroAt(index);
    QMLuaMainSkill* skill = hero ? hero->getMainSkill() : nullptr;
    if (skill == nullptr) return;
    const engine::Vec2 local = convertToNodeSpace(point);
    if (skill->getSelectionMode() == 1) {
        const engine::Vec2 d = local - m_arrow->getPosition();
        const float length = std::max(std::sqrt(d.x * d.x + d.y * d.y), kArrowMinLength);
        m_arrow->setContentSize(engine::Size(length, kArrowHeight));
        m_arrow->setRotation(-std::atan2(d.y, d.x) * 180.0f / kPi);
    } else if (skill->getSelectionMode() == 2) {
        getAimCircle()->setPosition(local);
    }
}

void QMPveBattleMenu::hideAreaSelect() {
    m_arrow->setVisible(false);
    getAimCircle()->setVisible(false);
}
