#pragma once
// The HUD layer of the PvE battle scene: it holds the preparation menu and the
// battle menu and switches between them, shows the floating numbers of hits
// and heals, coin drops, the start, wave and boss banners, and opens the
// result dialog and the pause dialog.
//
//   auto* hud = QMGameUILayer::create();
//   scene->addChild(hud);
//   hud->showPrepareUI();            // preparation
//   hud->showBattleUI();             // the fight begins
//   hud->showGameEndDialog(win);     // after the result reply
//
// Observers (while on the scene): EVENT_CREATE_NUMS, EVENT_CREATE_DROPS,
// EVENT_OPEN_SETTING_DIALOG and EVENT_NEW_WAVE_START. Main thread only.

#include "Classes/BattleScene/Hud/QMBattleUILayer.h"

class QMGameEndDialog;
class QMGameSettingDialog;
class QMPveBattleMenu;
class QMPvePrepareMenu;

class QMGameUILayer : public QMBattleUILayer {
public:
    static constexpr float kPlainDigitScale = 0.8f;
    static constexpr engine::Vec2 kCoinTarget{1022.0f, 665.0f};

    static QMGameUILayer* create();
    bool init() override;

    void showPrepareUI();
    void showBattleUI();
    void showGameEndDialog(bool win);
    void showGameSettingDialog();
    void playBattleStartAni();
    void playBossComingAni();

    void onCreateDrops(int eventId, void* data);
    void onOpenSettingDialog(int eventId, void* data);
    void onNewWaveStart(int eventId, void* data);

    void onEnter() override;
    void onExit() override;

    QMPveBattleMenu* getBattleMenu() const { return m_battleMenu; }
    QMPvePrepareMenu* getPrepareMenu() const { return m_prepareMenu; }
    QMGameEndDialog* getEndDialog() const { return m_endDialog; }
    QMGameSettingDialog* getSettingDialog() const { return m_settingDialog; }
    engine::Node* getDropLayer() const { return m_dropLayer; }

protected:
    void addMiddleLayers() override;
    float plainDigitScale() const override { return kPlainDigitScale; }

private:
    engine::Layer* m_dropLayer = nullptr;
    engine::Layer* m_spareLayer = nullptr;
    QMPveBattleMenu* m_battleMenu = nullptr;
    QMGameEndDialog* m_endDialog = nullptr;
    QMGameSettingDialog* m_settingDialog = nullptr;
    QMPvePrepareMenu* m_prepareMenu = nullptr;
};
