#pragma once
// The HUD of an arena fight or a tower floor ("ui/PvpBattleMenu.csb",
// timelines "enter" and "start"): both sides' level, name and summed hit
// points, the seconds left, the arena auto-battle toggle, and the skill buttons
// of the player's heroes with casting by touch (QMSkillCastMenu: hand locked
// out by the arena auto-battle flag, the aim follows the finger anywhere).
//
// Each bar is the share of its side's summed maximum HP left; a side without
// any (the opponent before it enters, a team without heroes) shows full.
//
//   auto* menu = QMPvpBattleMenu::create();   // hidden
//   uiLayer->addChild(menu);
//   menu->open();        // the fight begins: buttons and labels rebuilt
//   menu->showTop();     // with the second start animation
//
// Main thread only.

#include "Classes/BattleScene/Menus/QMSkillCastMenu.h"

namespace engine {
class ActionTimeline;
class Sprite;
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class TextBase;
class TextBMFont;
} // namespace ui
} // namespace engine

class QMPvpBattleMenu : public QMSkillCastMenu {
public:
    static constexpr const char* kLayoutFile = "ui/PvpBattleMenu.csb";

    static QMPvpBattleMenu* create();
    bool init() override;

    void refreshUI();
    void refreshTopUI();
    void refreshBottomUI();
    void showTop();
    void update(float dt) override;

    void showAreaSelect(const engine::Vec2& point);
    void moveAreaSelect(const engine::Vec2& point);

    void onBtnAutoClick();

    engine::ui::LoadingBar* getPlayerHpBar() const { return m_playerHp; }
    engine::ui::LoadingBar* getOpponentHpBar() const { return m_opponentHp; }
    engine::ui::TextBase* getPlayerLevel() const { return m_playerLevel; }
    engine::ui::TextBase* getPlayerName() const { return m_playerName; }
    engine::ui::TextBase* getOpponentLevel() const { return m_opponentLevel; }
    engine::ui::TextBase* getOpponentName() const { return m_opponentName; }
    engine::ui::TextBMFont* getTimeLabel() const { return m_timeLabel; }

protected:
    float onOpen() override;
    float onClose() override;
    bool autoBattleOn() const override;
    void switchAutoBattle(bool on) override;

private:
    void showTimeLeft();

    engine::ui::TextBase* m_playerLevel = nullptr;
    engine::ui::TextBase* m_playerName = nullptr;
    engine::ui::LoadingBar* m_playerHp = nullptr;
    engine::ui::TextBase* m_opponentLevel = nullptr;
    engine::ui::TextBase* m_opponentName = nullptr;
    engine::ui::LoadingBar* m_opponentHp = nullptr;
    engine::ui::TextBMFont* m_timeLabel = nullptr;
    engine::ui::ImageView* m_skillBar = nullptr;
    engine::ui::ImageView* m_energyBg = nullptr;
};
