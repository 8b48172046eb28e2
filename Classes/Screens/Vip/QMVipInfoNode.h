#pragma once
// The VIP progress bar: level badge (grey and without a number at VIP 0),
// points toward the next level, what is still to be spent, and one button.
// Mode 1 (the top-up screen): the button "贵族特权" opens the VIP dialog on
// the owner. Mode 2 (inside that dialog): the button "充值" closes the dialog.
// At the top level the bar is full and only the points of that level show.
//
// Layout "ui/VipStateNode.csb": "sp_vip_icon", "lbl_viplevel", "lbl_left",
// "lbl_nextlevel", "lbl_progress", "lbl_btn_txt", "bar_vip", "btn_go".
// Main thread only.

#include "engine/scene/Node.h"

namespace engine {
class Ref;
class Sprite;
namespace ui {
class Button;
class LoadingBar;
class Text;
class TextAtlas;
class TextBMFont;
} // namespace ui
} // namespace engine

class QMStaticLayer;

class QMVipInfoNode : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "ui/VipStateNode.csb";
    static constexpr int kModeTopUp = 1;
    static constexpr int kModeInDialog = 2;

    static QMVipInfoNode* create();
    bool init() override;

    // The owner is the scene (mode 1) or the dialog (mode 2) that holds the node.
    void setInfo(int mode, engine::Node* owner);
    void refreshInfo();
    void onBtnClick(engine::Ref* sender);

    // The bar's percentage: have of need, full when need is not positive.
    static float progressPercent(int have, int need);

    int getMode() const { return mode_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::ui::TextAtlas* getLevelText() const { return level_; }
    engine::ui::Text* getLeftText() const { return left_; }
    engine::ui::Text* getNextLevelText() const { return nextLevel_; }
    engine::ui::TextBMFont* getProgressText() const { return progress_; }
    engine::ui::TextBMFont* getButtonText() const { return buttonText_; }
    engine::ui::LoadingBar* getBar() const { return bar_; }
    engine::ui::Button* getButton() const { return button_; }

private:
    engine::Node* owner_ = nullptr; // not retained: the owner holds this node
    int mode_ = kModeTopUp;
    engine::Sprite* icon_ = nullptr;
    engine::ui::TextAtlas* level_ = nullptr;
    engine::ui::Text* left_ = nullptr;
    engine::ui::Text* nextLevel_ = nullptr;
    engine::ui::TextBMFont* progress_ = nullptr;
    engine::ui::TextBMFont* buttonText_ = nullptr;
    engine::ui::LoadingBar* bar_ = nullptr;
    engine::ui::Button* button_ = nullptr;
};
