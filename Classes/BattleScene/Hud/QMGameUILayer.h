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

#include "engine/scene/Layer.h"

namespace engine {
class SkeletonAnimation;
}
class QMGameEndDialog;
class QMGameSettingDialog;
class QMPveBattleMenu;
class QMPvePrepareMenu;

class QMGameUILayer : public engine::Layer {
public:
    static constexpr engine::Vec2 kBannerPosition{640.0f, 360.0f};
    static constexpr engine::Vec2 kCoinTarget{1022.0f, 665.0f};

    static QMGameUILayer* create();
    bool init() override;

    void showPrepareUI();
    void showBattleUI();
    void showGameEndDialog(bool win);
    void showGameSettingDialog();
    void playBattleStartAni();
    void playBossComingAni();

    void onCreateNums(int eventId, void* data);
    void onCreateDrops(int eventId, void* data);
    void onOpenSettingDialog(int eventId, void* data);
    void onNewWaveStart(int eventId, void* data);

    void onEnter() override;
    void onExit() override;

    QMPveBattleMenu* getBattleMenu() const { return m_battleMenu; }
    QMPvePrepareMenu* getPrepareMenu() const { return m_prepareMenu; }
    QMGameEndDialog* getEndDialog() const { return m_endDialog; }
    QMGameSettingDialog* getSettingDialog() const { return m_settingDialog; }
    engine::Node* getNumberLayer() const { return m_numberLayer; }
    engine::Node* getDropLayer() const { return m_dropLayer; }
    engine::Node* getBannerLayer() const { return m_bannerLayer; }

private:
    engine::SkeletonAnimation* playBanner(const char* json, const char* atlas, const char* animation);

    engine::Layer* m_menuLayer = nullptr;
    engine::Layer* m_numberLayer = nullptr;
    engine::Layer* m_dropLayer = nullptr;
    engine::Layer* m_spareLayer = nullptr;
    engine::Layer* m_bannerLayer = nullptr;
    QMPveBattleMenu* m_battleMenu = nullptr;
    QMGameEndDialog* m_endDialog = nullptr;
    QMGameSettingDialog* m_settingDialog = nullptr;
    QMPvePrepareMenu* m_prepareMenu = nullptr;
};
