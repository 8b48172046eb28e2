#pragma once
// One active quest in the quest list: its kind, description, progress bar and
// rewards, and one button: claim when complete (request 46), go to the quest's
// screen when it has one, or a disabled button when it has nowhere to go. A
// press-and-release on the rewards, when the list did not scroll meanwhile,
// opens a box listing them. Pooled: rows taken from and given back to the
// node pool are reset before reuse.
//
// Layout "ui/QuestListNode.csb": "sp_type", "sp_btn_flag", "lbl_btn_txt",
// "lbl_desc", "lbl_progress", "bar_progress", "btn_award", "btn", "NodeAwards".
// Main thread only.

#include "Classes/Foundation/Tools/PoolObject.h"
#include "Classes/Foundation/Widgets/QMTapFilter.h"
#include "engine/scene/Node.h"

namespace engine {
class Ref;
class Sprite;
namespace ui {
class Button;
class LoadingBar;
class Text;
class TextBMFont;
} // namespace ui
} // namespace engine

class QMQuestListNode : public engine::Node, public PoolObject {
public:
    static constexpr const char* kLayoutFile = "ui/QuestListNode.csb";

    static QMQuestListNode* create();
    static QMQuestListNode* create(int questId);
    bool init() override;
    bool init(int questId);
    void reset() override;

    void setQuestId(int questId);
    void onBtnClick(engine::Ref* sender);
    // The box of the quest's rewards.
    void showRewards();

    // The bar's percentage of progress toward target: full at or past a target
    // of 0 or less, never a division by zero.
    static float progressPercent(int progress, int target);

    int getQuestId() const { return questId_; }
    bool isComplete() const { return complete_; }
    engine::ui::Button* getButton() const { return button_; }
    engine::ui::Button* getRewardButton() const { return rewardButton_; }
    engine::ui::TextBMFont* getButtonText() const { return buttonText_; }
    engine::Sprite* getFlag() const { return flag_; }
    engine::Sprite* getTypeSprite() const { return type_; }
    engine::ui::Text* getProgressText() const { return progressText_; }
    engine::ui::LoadingBar* getBar() const { return bar_; }
    engine::Node* getRewardHolder() const { return rewards_; }

private:
    int questId_ = 0;
    bool complete_ = false;
    engine::Sprite* type_ = nullptr;
    engine::Sprite* flag_ = nullptr;
    engine::ui::TextBMFont* buttonText_ = nullptr;
    engine::ui::Text* desc_ = nullptr;
    engine::ui::Text* progressText_ = nullptr;
    engine::ui::LoadingBar* bar_ = nullptr;
    engine::Node* rewards_ = nullptr;
    engine::ui::Button* rewardButton_ = nullptr;
    engine::ui::Button* button_ = nullptr;
    QMTapFilter rewardTap_;
};
