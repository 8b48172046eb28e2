#pragma once
// Feedback that belongs to no single screen, on the director's notification
// node (drawn above every scene and kept across scene changes):
//  - the loading circle, counted across requests: the transport calls
//    addLoadingCircle when it sends a request with the loading flag and
//    removeLoadingCircle when that request completes;
//  - toasts: addToast for the program's own literals, addToastUTF8 for texts
//    from the server; VornTools::addToast(code) puts a coded toast on the
//    running scene instead;
//  - in test and developer builds, a label naming the build;
//  - award lists, which go on the running scene and leave with it.
// It also observes the quick-buy replies (responses 49 and 50).
//
// Main thread only.
#include "Classes/Data/Reward.h"
#include "engine/base/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Layer;
class Label;
} // namespace engine
class QMHttpResponse;
class QMLoadingCircle;

class QMCommonDialog;

class QMSharedInterface : public engine::Ref {
public:
    // Server modes of the build: 1 release, 2 test, 3 developer server.
    static constexpr int kServerRelease = 1;
    static constexpr int kServerTest = 2;
    static constexpr int kServerDeveloper = 3;

    static QMSharedInterface* getInstance();
    // Deletes the services (the notification node is cleared, the observers
    // and the toast hook removed); the next getInstance builds them again.
    // For tests and the host's shutdown.
    static void resetInstance();

    // The server mode whose build label the services show; read when they are
    // built. The start-up sets it from the build's server setting.
    static void setServerMode(int mode);
    static int getServerMode();
    // "测试包", "开发包", or "" for a release build.
    static std::string buildLabelText(int serverMode);

    void addLoadingCircle();
    // An extra removal (the count already 0) is logged and ignored, so a
    // stray completion can never hide the circle of a later request.
    void removeLoadingCircle();
    int getLoadingCircleCount() const { return circleCount_; }
    QMLoadingCircle* getLoadingCircle() const { return circle_; }

    void addToast(const char* text);
    void addToastUTF8(const std::string& text);

    // Nothing happens when no scene is running.
    void showAwards(const std::vector<Reward>& rewards);

    // The quick-buy dialogs for power (POWER_STORY or POWER_PVP) and coins, on
    // the running scene; null when no exchange rule is known.
    QMCommonDialog* addBuyPowerDialog(int powerType);
    QMCommonDialog* addBuyCoinDialog();

    engine::Label* getBuildLabel() const { return buildLabel_; }

    // Server observers at priority -1: "兑换成功！" on result code 0.
    void onReqQuickBuyPower(const QMHttpResponse& response);
    void onReqQuickBuyCoin(const QMHttpResponse& response);

    // Installed as the director's notification node; other parts (the
    // tutorial guide) add their overlays to it.
    engine::Layer* m_NotifyLayer = nullptr;

    ~QMSharedInterface() override;

private:
    QMSharedInterface();
    void onQuickBuyReply(const QMHttpResponse& response);

    QMLoadingCircle* circle_ = nullptr;
    int circleCount_ = 0;
    engine::Label* buildLabel_ = nullptr;
};
