#pragma once
// The result dialog of an arena fight ("ui/PvpEndDialog.csb"). Over the
// blurred field it plays "show", lists the reply's rewards and, on a win that
// improved the rank, counts the rank label down from the old rank to the new
// one in one second with the gain beside an arrow; a touch meanwhile jumps to
// the end. The title skeleton plays the win or loss once, then loops it. Its
// button leads back to the arena lobby. A rank of -1 is "no rank".
//
//   dialog->setResult(win, oldRank, newRank, rewards);
//   dialog->open();

#include "Classes/BattleScene/Dialogs/QMResultBackdrop.h"
#include "Classes/Data/Reward.h"
#include "Classes/Foundation/UI/QMStaticLayer.h"

#include <vector>

namespace engine {
class ActionTimeline;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class TextBase;
} // namespace ui
} // namespace engine
class QMAwardIconNode;

class QMAreneEndDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/PvpEndDialog.csb";
    static constexpr const char* kCountKey = "PvpEndDialogUpdate";
    static constexpr const char* kBlurKey = "blur";

    static QMAreneEndDialog* create();
    bool init() override;

    void setResult(bool win, int oldRank, int newRank, const std::vector<Reward>& rewards);
    void show();
    void showEnd();
    // One tick of the rank count (every 1/60 s while counting).
    void countTick(float dt);
    void onButton();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    bool isWin() const { return m_win; }
    bool isCounting() const { return m_counting; }
    float getRankGain() const { return m_rankGain; }
    engine::ui::TextBase* getRankLabel() const { return m_rankLabel; }
    engine::ui::TextBase* getGainLabel() const { return m_gainLabel; }
    engine::Sprite* getArrow() const { return m_arrow; }
    engine::ui::Button* getButton() const { return m_button; }
    engine::ui::TextBase* getButtonText() const { return m_btnText; }
    const std::vector<QMAwardIconNode*>& getAwardIcons() const { return m_awardIcons; }
    // The title skeleton in "Node_Ani"; null when its files do not load.
    engine::SkeletonAnimation* getResultAni() const { return m_resultAni; }

protected:
    float onOpen() override;
    float onClose() override;

private:
    float m_rankShow = 0.0f;
    float m_rankTarget = 0.0f;
    float m_rankGain = 0.0f;
    engine::ActionTimeline* m_timeline = nullptr;
    engine::Node* m_root = nullptr;
    engine::Node* m_rewardNode = nullptr;
    engine::Node* m_aniNode = nullptr;
    engine::ui::TextBase* m_rankLabel = nullptr;
    engine::ui::TextBase* m_gainLabel = nullptr;
    engine::Sprite* m_arrow = nullptr;
    engine::ui::TextBase* m_btnText = nullptr;
    engine::ui::Button* m_button = nullptr;
    engine::SkeletonAnimation* m_resultAni = nullptr; // child of m_aniNode
    std::vector<QMAwardIconNode*> m_awardIcons; // children of m_rewardNode
    bool m_win = false;
    bool m_counting = false;
    QMResultBackdrop m_backdrop;
    std::vector<Reward> m_rewards;
};
