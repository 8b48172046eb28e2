#pragma once
// The transport's view of the player, served by the global UI services: the
// counted loading circle, toasts on the notification layer and the confirm
// dialog. The start-up plugs it in:
//
//   HttpTool::getInstance()->setUi(QMSharedTransportUi::getInstance());
//
// Main thread only.
#include "Classes/Net/Transport/QMTransportUi.h"

class QMSharedTransportUi : public QMTransportUi {
public:
    // Stateless; lives for the whole process.
    static QMSharedTransportUi* getInstance();

    void addLoading() override;
    void removeLoading() override;
    void showToast(const std::string& text) override;
    // Over the running scene at z-order 1000; without a scene (between two),
    // on the notification layer, so the question is never lost.
    bool showDialog(DialogKind kind, const std::string& text, std::function<void()> onOk,
                    std::function<void()> onCancel) override;

    static constexpr int kDialogZOrder = 1000;
};
