#pragma once
// Redeems a gift code: the entered text goes to the server unchanged (request
// 63, also when empty); on success the rewards are shown and the field is
// emptied, and the dialog stays open for the next code. A refused code shows
// the server's message through the transport. Closing removes the dialog.
//
// Layout "ui/RewardCodeDialog.csb" with its "open" and "close" animations:
// "Window" holding "input_code", "btn_ok" and "btn_cancel". Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"

namespace engine {
class ActionTimeline;
class Ref;
namespace ui {
class TextField;
}
} // namespace engine

class QMHttpResponse;

class QMRewardCodeDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/RewardCodeDialog.csb";

    static QMRewardCodeDialog* create();
    bool init() override;

    void onClickBtnOkCallback(engine::Ref* sender);
    void onClickBtnCancelCallback(engine::Ref* sender);
    void onReqUseRewardCode(const QMHttpResponse& response);

    engine::ui::TextField* getInput() const { return input_; }

protected:
    float onOpen() override { return playAnimation(getLayoutTimeline(), kOpenKey); }
    float onClose() override { return playAnimation(getLayoutTimeline(), kCloseKey); }
    void onStaticEnter() override;
    void onStaticExit() override;

private:
    engine::ui::TextField* input_ = nullptr;
};
