#pragma once
// The HUD of a running story or dungeon battle ("ui/GameBattleMenu.csb"):
// ship hit points, level and experience, the wave counter, the gold taken,
// the boss bar, pause and auto battle, and the skill buttons with casting by
// touch of QMSkillCastMenu (bound to the heroes in list order, hand locked out
// by the story auto-battle flag, and an aim kept right of where the enemies
// stand). Main thread only.

#include "Classes/BattleScene/Menus/QMSkillCastMenu.h"

namespace engine {
class ActionTimeline;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class TextBase;
} // namespace ui
} // namespace engine
class QMGameBossHpBar;

class QMPveBattleMenu : public QMSkillCastMenu {
public:
    static constexpr const char* kLayoutFile = "ui/GameBattleMenu.csb";

    static QMPveBattleMenu* create();
    bool init() override;

    void refreshUI();
    void refreshTop();
    void refreshBottom();
    void refreshCoinLabel();
    void playRewardIconAni();
    void update(float dt) override;

    void showAreaSelect(int index, const engine::Vec2& point);
    void moveAreaSelect(int index, const engine::Vec2& point);
    void clear();

    void onPauseBtnClick();
    void onAutoBtnClick();
    void onNewWaveStart(int eventId, void* data);
    void onEnemySetAsBoss(int eventId, void* data);

    QMGameBossHpBar* getBossBar() const { return m_bossBar; }
    engine::ui::TextBase* getWaveLabel() const { return m_waveLabel; }
    engine::Sprite* getWavePanel() const { return m_wavePanel; }
    engine::ui::TextBase* getCoinLabel() const { return m_coinLabel; }
    engine::ui::TextBase* getShipHpText() const { return m_shipHpText; }
    engine::ui::Button* getPauseButton() const { return m_btnPause; }

protected:
    float onOpen() override;
    float onClose() override;
    void onStaticEnter() override;
    void onStaticExit() override;
    bool autoBattleOn() const override;
    void switchAutoBattle(bool on) override;
    engine::Vec2 aimFromFinger(const engine::Vec2& finger, const QMLuaMainSkill& skill) const override;

private:
    void showWave(int wave);

    engine::Node* m_rewardNode = nullptr;
    engine::Node* m_bossNode = nullptr;
    engine::ui::LoadingBar* m_shipHpBar = nullptr;
    engine::ui::TextBase* m_shipHpText = nullptr;
    engine::ui::TextBase* m_levelLabel = nullptr;
    engine::ui::LoadingBar* m_expBar = nullptr;
    engine::ui::Button* m_btnPause = nullptr;
    engine::Sprite* m_wavePanel = nullptr;
    engine::ui::TextBase* m_waveLabel = nullptr;
    engine::ui::TextBase* m_coinLabel = nullptr;
    engine::ui::ImageView* m_skillBar = nullptr;
    engine::ui::ImageView* m_energyBg = nullptr;
    QMGameBossHpBar* m_bossBar = nullptr;
    engine::SkeletonAnimation* m_rewardIcon = nullptr; // may be null
};
