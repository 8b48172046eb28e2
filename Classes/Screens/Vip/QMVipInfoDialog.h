#pragma once
// The privileges of each VIP level, paged with the arrows (1 to the top level,
// cycling), and the VIP gifts: one per level, claimed in level order with
// request 71. The gift panel shows the next unclaimed level (the top level
// once every gift is claimed); the claim button is on while a gift up to the
// player's level is left.
//
// Layout "ui/VipBenefitLayer.csb" with its "open" and "close" animations;
// under "Window": "lbl_reward_title", "lbl_benefit_title", "btn_left",
// "btn_right", "btn_reward", "btn_close", "NodeReward", "NodeBenefit",
// "NodeVip". Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"

namespace engine {
class ActionTimeline;
class Ref;
namespace ui {
class Button;
class RichText;
class Text;
} // namespace ui
} // namespace engine

class QMHttpResponse;
class QMVipInfoNode;

class QMVipInfoDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/VipBenefitLayer.csb";

    static QMVipInfoDialog* create();
    bool init() override;

    void setInfo(int type);
    void setVipGift();
    void switchLevel(int level);

    void onClickBtnLeft(engine::Ref* sender);
    void onClickBtnRight(engine::Ref* sender);
    void onClickBtnReward(engine::Ref* sender);
    void onClickBtnClose(engine::Ref* sender);
    void onReqGetVipGiftReward(const QMHttpResponse& response);

    // The page before and after `level` among 1..top, cycling.
    static int previousLevel(int level, int top);
    static int nextLevel(int level, int top);

    int getShownLevel() const { return level_; }
    engine::Node* getRewardHolder() const { return rewardHolder_; }
    engine::ui::Text* getRewardTitle() const { return rewardTitle_; }
    engine::ui::Text* getBenefitTitle() const { return benefitTitle_; }
    engine::ui::Button* getRewardButton() const { return rewardButton_; }
    engine::ui::RichText* getBenefitText() const { return benefit_; }
    QMVipInfoNode* getVipNode() const { return vipNode_; }

protected:
    float onOpen() override { return playAnimation(getLayoutTimeline(), kOpenKey); }
    float onClose() override { return playAnimation(getLayoutTimeline(), kCloseKey); }
    void onStaticEnter() override;
    void onStaticExit() override;

private:
    int type_ = 0;
    engine::ui::Text* rewardTitle_ = nullptr;
    engine::ui::Text* benefitTitle_ = nullptr;
    engine::ui::Button* rewardButton_ = nullptr;
    engine::Node* rewardHolder_ = nullptr;
    engine::Node* benefitHolder_ = nullptr;
    QMVipInfoNode* vipNode_ = nullptr;
    engine::ui::RichText* benefit_ = nullptr;
    int level_ = 1;
};
