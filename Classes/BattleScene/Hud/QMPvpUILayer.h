#pragma once
// The HUD layer of the arena and tower scene: it holds the preparation menu
// and the fight's menu and switches between them, shows the floating numbers,
// the two start banners, and opens the result dialog of the fight's kind.
//
//   auto* hud = QMPvpUILayer::create();
//   scene->addChild(hud);
//   hud->showPrepareMenu();                  // preparation
//   hud->showBattleMenu();                   // the player's team has come in
//   hud->playBattleStartAni2();              // the opponent has come in
//   hud->showAreneEndDialog(win, oldRank, newRank, rewards);   // arena reply
//   hud->showGameEndDialog(win);             // tower reply
//
// Layers: numbers, menus (both menus, then the result dialog), banners. The
// first start banner carries both sides' name and power on its bones "xinxi1"
// and "xinxi2" until it ends. Main thread only.

#include "Classes/BattleScene/Hud/QMBattleUILayer.h"
#include "Classes/Data/Reward.h"

#include <vector>

class QMAreneEndDialog;
class QMGameEndDialog;
class QMPvpBattleMenu;
class QMPvpPrepareMenu;

class QMPvpUILayer : public QMBattleUILayer {
public:
    static constexpr float kPlainDigitScale = 1.0f;
    static constexpr const char* kStartAniKey = "BattleStartAni1";

    static QMPvpUILayer* create();
    bool init() override;

    void showPrepareMenu();
    void showBattleMenu();
    void playBattleStartAni1();
    void playBattleStartAni2();
    void showAreneEndDialog(bool win, int oldRank, int newRank, const std::vector<Reward>& rewards);
    void showGameEndDialog(bool win);

    QMPvpPrepareMenu* getPrepareMenu() const { return m_prepareMenu; }
    QMPvpBattleMenu* getBattleMenu() const { return m_battleMenu; }
    // Null until the result reply opened one.
    QMAreneEndDialog* getAreneEndDialog() const { return m_areneEndDialog; }
    QMGameEndDialog* getGameEndDialog() const { return m_gameEndDialog; }

protected:
    float plainDigitScale() const override { return kPlainDigitScale; }

private:
    engine::Node* makeSideInfo(const std::string& name, long long power);

    QMPvpPrepareMenu* m_prepareMenu = nullptr;
    QMPvpBattleMenu* m_battleMenu = nullptr;
    QMAreneEndDialog* m_areneEndDialog = nullptr;
    QMGameEndDialog* m_gameEndDialog = nullptr;
};
