/*
 * Turns what the transport wants to show into calls on QMSharedInterface for the circle and
 * toasts, and builds a new QMCommonDialog for each question.
 */
#include "Classes/Net/Transport/QMSharedTransportUi.h"

#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <utility>

QMSharedTransportUi* QMSharedTransportUi::getInstance() {
    static QMSharedTransportUi ui;
    return &ui;
}

void QMSharedTransportUi::addLoading() { QMSharedInterface::getInstance()->addLoadingCircle(); }

void QMSharedTransportUi::removeLoading() { QMSharedInterface::getInstance()->removeLoadingCircle(); }

void QMSharedTransportUi::showToast(const std::string& text) { QMSharedInterface::getInstance()->addToastUTF8(text); }

bool QMSharedTransportUi::showDialog(DialogKind kind, const std::string& text, std::function<void()> onOk,
                                     std::function<void()> onCancel) {
    QMCommonDialog* dialog = QMCommonDialog::create(kind);
    // Returning before the callbacks are handed over is what makes false mean that neither will
    // run; offerRetry relies on this to give the request up.
    if (!dialog) {
        engine::logError("transport dialog: the confirm dialog could not be built");
        return false;
    }
    // Text and both callbacks are set before the dialog joins its parent, so it is never on screen
    // half configured.
    dialog->setContent(text);
    dialog->setOkCallBack(std::move(onOk));
    dialog->setCancelCallBack(std::move(onCancel));
    engine::Node* parent = engine::Director::getInstance()->getRunningScene();
    if (!parent) parent = QMSharedInterface::getInstance()->m_NotifyLayer;
    parent->addChild(dialog, kDialogZOrder);
    return true;
}
