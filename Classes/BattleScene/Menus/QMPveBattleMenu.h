#pragma once
// The HUD of a running story or dungeon battle ("ui/GameBattleMenu.csb"):
// ship hit points, level and experience, the wave counter, the gold taken,
// the boss bar, one main-skill button per hero with the shared energy bar,
// pause and auto battle. A finger on a ready button picks that hero's main
// skill; moving aims it (an arrow from the hero, or a circle on the ground);
// lifting casts it at the aim point.
//
// One touch at a time, none while auto battle is on (they pass to what lies
// below). A cancelled touch, or one that ends after its hero can no longer
// cast, casts nothing and costs nothing; the next touch works as usual.
// Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"

#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class ActionTimeline;
class Scale9Sprite;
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
class QMGameEnergyBar2;
class QMGameSkillButton;

class QMPveBattleMenu : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/GameBattleMenu.csb";
    static constexpr float kArrowHeight = 65.0f;
    static constexpr float kArrowMinLength = 170.0f;
    static constexpr float kCircleSize = 128.0f;
    static constexpr int kButtons = 6;
    static constexpr int kEnergyUnits = 10;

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
    void hideAreaSelect();
    void clear();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void onPauseBtnClick();
    void onAutoBtnClick();
    void onNewWaveStart(int eventId, void* data);
    void onEnemySetAsBoss(int eventId, void* data);

    const std::vector<QMGameSkillButton*>& getSkillButtons() const { return m_buttons; }
    int getSelected() const { return m_selected; }
    engine::Vec2 getAimPoint() const { return m_aimPoint; }
    bool isTouching() const { return m_touching; }
    QMGameBossHpBar* getBossBar() const { return m_bossBar; }
    QMGameEnergyBar2* getEnergyBar() const { return m_energyBar; }
    engine::Node* getAimArrow() const;
    engine::Node* getAimCircle() const;
    engine::ui::TextBase* getWaveLabel() const { return m_waveLabel; }
    engine::Sprite* getWavePanel() const { return m_wavePanel; }
    engine::ui::TextBase* getCoinLabel() const { return m_coinLabel; }
    engine::ui::TextBase* getShipHpText() const { return m_shipHpText; }
    engine::ui::Button* getPauseButton() const { return m_btnPause; }
    engine::ui::Button* getAutoButton() const { return m_btnAuto; }
    engine::Sprite* getAutoOn() const { return m_autoOn; }
    engine::Sprite* getAutoOff() const { return m_autoOff; }

protected:
    float onOpen() override;
    float onClose() override;
    void onStaticEnter() override;
    void onStaticExit() override;

private:
    void showWave(int wave);
    void showAuto(bool on);
    QMGameSkillButton* selectedButton() const;
    void endAim();

    engine::Node* m_root = nullptr;
    engine::ActionTimeline* m_timeline = nullptr; // runs on m_root
    engine::Node* m_top = nullptr;
    engine::Node* m_bottom = nullptr;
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
    engine::ui::Button* m_btnAuto = nullptr;
    engine::Sprite* m_autoOn = nullptr;
    engine::Sprite* m_autoOff = nullptr;
    std::vector<QMGameSkillButton*> m_buttons; // children of m_skillBar
    // Buttons built with the menu, for its first opening (not yet children).
    std::vector<engine::RefPtr<QMGameSkillButton>> spareButtons_;
    // The energy row built with the menu has not been shown yet.
    bool freshEnergyRow_ = false;
    int m_selected = -1;
    engine::Vec2 m_aimPoint;
    engine::Scale9Sprite* m_arrow = nullptr; // child, z -1
    engine::SkeletonAnimation* m_circle = nullptr; // child, z -1; may be null
    engine::Node* m_circleHolder = nullptr; // stands in for a missing circle skeleton
    QMGameEnergyBar2* m_energyBar = nullptr;
    QMGameBossHpBar* m_bossBar = nullptr;
    engine::SkeletonAnimation* m_rewardIcon = nullptr; // may be null
    bool m_touching = false;
    // The finger has left the picked button since the touch began.
    bool leftButton_ = false;
};
