/*
 * Drives the UI adapter that the transport talks to and looks for the outcome on the stage.
 * Dialogs are found as children of the running scene, or of the notification layer when no scene
 * runs, while the loading circle and toasts are read back from the shared interface services.
 * Button presses are simulated taps, with time stepped before and after them so that the dialog
 * can open and close.
 */
#include "Classes/Foundation/UI/UiFixture.h"

#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Net/Transport/QMSharedTransportUi.h"
#include "Classes/Foundation/UI/Toast.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

class SharedTransportUiTest : public uitest::UiFixture {
protected:
    QMSharedTransportUi* ui = QMSharedTransportUi::getInstance();
};

TEST_F(SharedTransportUiTest, TheRetryDialogRunsTheChosenAnswerOnce) {
    // Each pass ends with no dialog in the scene, which is what lets the next pass expect exactly
    // one.
    for (const bool pressOk : {true, false}) {
        int oks = 0, cancels = 0;
        ui->showDialog(
            QMTransportUi::DIALOG_OK_CANCEL, "网络错误，是否重试？", [&] { ++oks; }, [&] { ++cancels; });
        std::vector<QMCommonDialog*> dialogs = childrenOf<QMCommonDialog>(scene);
        ASSERT_EQ(dialogs.size(), 1u);
        QMCommonDialog* dialog = dialogs[0];
        EXPECT_EQ(dialog->getKind(), 1);
        EXPECT_EQ(dialog->getLocalZOrder(), 1000);
        EXPECT_EQ(dialog->getPanel()->getChildByName<engine::ui::Text>("txt_content")->getString(),
                  "网络错误，是否重试？");
        stepSeconds(0.3f);
        ASSERT_TRUE(touch->tapNode(pressOk ? dialog->getOkButton() : dialog->getCancelButton()));
        // A second tap on OK arrives before the closing time is stepped. It must not count: after
        // Cancel it would make oks 1 instead of 0, and after OK it would make oks 2.
        touch->tapNode(dialog->getOkButton());
        stepSeconds(0.3f);
        EXPECT_EQ(oks, pressOk ? 1 : 0);
        EXPECT_EQ(cancels, pressOk ? 0 : 1);
        EXPECT_TRUE(childrenOf<QMCommonDialog>(scene).empty());
    }
}

TEST_F(SharedTransportUiTest, CircleAndToastsGoThroughTheServices) {
    QMSharedInterface* services = QMSharedInterface::getInstance();
    ui->addLoading();
    ui->addLoading();
    ui->removeLoading();
    // Two adds and one removal leave a count of 1, so the circle stays until the second removal.
    EXPECT_EQ(services->getLoadingCircleCount(), 1);
    ui->removeLoading();
    EXPECT_EQ(services->getLoadingCircle(), nullptr);

    ui->showToast("服务器维护中");
    EXPECT_EQ(childrenOf<Toast>(services->m_NotifyLayer).size(), 1u);
}

TEST_F(SharedTransportUiTest, WithoutARunningSceneTheDialogGoesOnTheNotificationLayer) {
    director->end();
    // The end of the director takes effect in the next loop, so this pass has to run before the
    // dialog is asked for.
    director->mainLoop();
    ui->showDialog(QMTransportUi::DIALOG_OK, "登录已失效", nullptr, nullptr);
    std::vector<QMCommonDialog*> dialogs = childrenOf<QMCommonDialog>(QMSharedInterface::getInstance()->m_NotifyLayer);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getKind(), 2);
}

} // namespace
