#pragma once
// The result dialog of every PvE battle and tower fight
// ("ui/GameEndDialog.csb"). Over a blurred snapshot of the field it plays
// "show", then shows the stage's stars (a win) or tips with shortcuts (a
// loss), the rewards one by one, and counts the gained experience into the
// player's bar level by level; its main button then leads out of the battle
// (QMBattleExit::afterResult), and a level gained opens QMGameLevelUpDialog.
//
//   endDialog->setResult(win);    // after the result reply filled the awards
//   endDialog->open();
//
// The count-up waits 2 s after "show", then runs at the whole gain per second
// (so about a second), and a touch meanwhile jumps to its end. Main thread only.

#include "Classes/BattleScene/Dialogs/QMResultBackdrop.h"
#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

#include <vector>

namespace engine {
class ActionTimeline;
class Sprite;
class Texture2D;
namespace ui {
class Button;
class LoadingBar;
class TextBase;
} // namespace ui
} // namespace engine
class QMAwardIconNode;
class QMGameLevelUpDialog;

class QMGameEndDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/GameEndDialog.csb";
    static constexpr const char* kCountKey = "GameEndDialogUpdate";
    static constexpr const char* kBlurKey = "temp";
    static constexpr float kCountDelay = 2.0f;
    static constexpr float kBarLightSpan = 227.0f;

    static QMGameEndDialog* create();
    bool init() override;

    void setResult(bool win);
    void show();
    void showEnd();
    void showLevelUp();
    // One tick of the count-up (every 1/60 s while counting).
    void countTick();

    void onMainButton();
    void onShortcut(int button);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    bool isWin() const { return m_win; }
    bool isCounting() const { return m_counting; }
    float getExpGain() const { return m_expGain; }
    float getExpShow() const { return m_expShow; }
    int getLevelShow() const { return m_levelShow; }
    int getLevelBefore() const { return m_levelBefore; }
    int getBlurTicks() const { return m_backdrop.getBlurTicks(); }
    int getBlurPasses() const { return m_backdrop.getBlurPasses(); }
    QMGameLevelUpDialog* getLevelUpDialog() const { return m_levelUpDialog; }
    engine::Node* getRewardNode() const { return m_rewardNode; }
    engine::Node* getTipsNode() const { return m_tipsNode; }
    engine::Node* getStarNode() const { return m_starNode; }
    engine::Sprite* getLosePicture() const { return m_losePic; }
    engine::Sprite* getBarLight() const { return m_barLight; }
    engine::Sprite* getRedPoint(int i) const { return m_redPoints[i - 1]; }
    engine::ui::TextBase* getButtonText() const { return m_btnText; }
    engine::ui::TextBase* getLevelLabel() const { return m_levelLabel; }
    engine::ui::TextBase* getExpLabel() const { return m_expLabel; }
    engine::ui::LoadingBar* getExpBar() const { return m_expBar; }
    engine::ui::Button* getMainButton() const { return m_mainBtn; }
    engine::ui::Button* getShortcut(int i) const { return m_jumpBtns[i - 1]; }
    const std::vector<QMAwardIconNode*>& getAwardIcons() const { return m_awardIcons; }
    engine::Sprite* getSnapshot() const { return m_backdrop.getSprite(); }

protected:
    float onOpen() override;
    float onClose() override;

private:
    void showExp();

    QMGameLevelUpDialog* m_levelUpDialog = nullptr; // child
    float m_expGain = 0.0f;
    float m_expShow = 0.0f;
    int m_expRate = 0;
    int m_levelBefore = 0;
    int m_levelShow = 0;
    engine::ActionTimeline* m_timeline = nullptr; // runs on m_root
    engine::Node* m_root = nullptr;
    engine::Node* m_rewardNode = nullptr;
    engine::Node* m_tipsNode = nullptr;
    engine::Node* m_starNode = nullptr;
    engine::Sprite* m_losePic = nullptr;
    engine::Sprite* m_barLight = nullptr;
    engine::Sprite* m_redPoints[3] = {};
    engine::ui::TextBase* m_btnText = nullptr;
    engine::ui::TextBase* m_levelLabel = nullptr;
    engine::ui::TextBase* m_expLabel = nullptr;
    engine::ui::LoadingBar* m_expBar = nullptr;
    engine::ui::Button* m_mainBtn = nullptr;
    engine::ui::Button* m_jumpBtns[4] = {};
    std::vector<QMAwardIconNode*> m_awardIcons; // children of m_rewardNode
    bool m_win = false;
    bool m_counting = false;
    QMResultBackdrop m_backdrop;
};
