#pragma once
// The nickname change, opened from the rank list. The first rename is free;
// once the player has renamed (game record GAME_RENAME_COUNT non-zero) the
// dialog shows the diamond cost from the game configuration. The server judges
// the name and charges the cost: the dialog only refuses an empty name, sends
// request 7 and reports success with a toast and EVENT_INFO_CHANGE, on which
// the screens that show the name refresh it.
//
//   auto* dialog = QMChangeNameDialog::create();
//   parent->addChild(dialog);
//   dialog->open();
//
// Layout "ui/ChangeNameDialog.csb": "TipText1", "TipText2", "Sp", "NameTextField",
// "ReturnBt", "SureBt". Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"

namespace engine {
class Ref;
class Sprite;
namespace ui {
class Text;
class TextField;
} // namespace ui
} // namespace engine

class QMHttpResponse;

class QMChangeNameDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/ChangeNameDialog.csb";
    static constexpr const char* kCostFormat = "本次改名需要消耗%d";
    static constexpr const char* kEmptyName = "当前名字不合法，请重新输入。";
    static constexpr const char* kRenamed = "改名成功！";

    static QMChangeNameDialog* create();
    bool init() override;

    void refreshUi();
    void onClickSure(engine::Ref* sender);
    void onClickReturn(engine::Ref* sender);
    void onReqChangeName(const QMHttpResponse& response);

    engine::ui::TextField* getNameField() const { return nameField_; }
    engine::ui::Text* getFreeTip() const { return freeTip_; }
    engine::ui::Text* getCostTip() const { return costTip_; }
    engine::Sprite* getCostIcon() const { return costIcon_; }

protected:
    float onOpen() override;
    void onStaticEnter() override;
    void onStaticExit() override;

private:
    engine::ui::Text* freeTip_ = nullptr;
    engine::ui::Text* costTip_ = nullptr;
    engine::Sprite* costIcon_ = nullptr;
    engine::ui::TextField* nameField_ = nullptr;
};
