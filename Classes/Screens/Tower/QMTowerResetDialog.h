#pragma once
// Moves the tower progress back to floor 1 or to a multiple of ten below the
// current floor, for "Tower_Reset_Cost" per ten floors (request 69, mode 2).
// A successful reply closes it; the tower screen plays the reset.
//
// Layout "ui/TowerResetDialog.csb" with its "open" and "close" animations:
// "Panel" with "lbl_layer", "lbl_cost", "sp_coin", "btn_add", "btn_minus",
// "btn_ok", "btn_close". Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"

namespace engine {
class Ref;
class Sprite;
namespace ui {
class Button;
class Text;
class TextAtlas;
} // namespace ui
} // namespace engine

class QMHttpResponse;

class QMTowerResetDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/TowerResetDialog.csb";

    static QMTowerResetDialog* create();
    bool init() override;

    void setLevel(int level);
    // The highest level the current floor allows: (floor - 1) / 10.
    static int maxLevel();
    void onClickBtnAdd(engine::Ref* sender);
    void onClickBtnMinus(engine::Ref* sender);
    void onClickBtnOk(engine::Ref* sender);
    void onClickBtnClose(engine::Ref* sender);
    void onReqResetTower(const QMHttpResponse& response);

    int getLevel() const { return level_; }
    engine::ui::TextAtlas* getFloorText() const { return layer_; }
    engine::ui::Text* getCostText() const { return cost_; }
    engine::ui::Button* getAddButton() const { return add_; }
    engine::ui::Button* getMinusButton() const { return minus_; }

protected:
    float onOpen() override { return playAnimation(getLayoutTimeline(), kOpenKey); }
    float onClose() override { return playAnimation(getLayoutTimeline(), kCloseKey); }
    void onStaticEnter() override;
    void onStaticExit() override;

private:
    int level_ = 0;
    engine::ui::TextAtlas* layer_ = nullptr;
    engine::ui::Text* cost_ = nullptr;
    engine::Sprite* coin_ = nullptr;
    engine::ui::Button* add_ = nullptr;
    engine::ui::Button* minus_ = nullptr;
};
