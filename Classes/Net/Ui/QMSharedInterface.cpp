/*
 * Keeps one process-wide object that shows feedback above the scenes and answers the quick-buy
 * replies. getInstance builds it on first use; the constructor sets up the notification layer, the
 * build label, two server observers and the toast hook, and the destructor undoes this. The
 * loading circle and the toasts of addToast hang on that layer, while coded toasts and award lists
 * go to the running scene. The server mode is held outside the object, so it must be set before
 * the object is built to affect the label.
 */
#include "Classes/Net/Ui/QMSharedInterface.h"

#include "Classes/Net/Ui/QMQuickBuyDialog.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/QMAwardShowLayer.h"
#include "Classes/Foundation/UI/QMLoadingCircle.h"
#include "Classes/Foundation/UI/Toast.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Proto/MessageIds.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "Classes/Data/QMSingletons.h"

#include <memory>
#include <utility>

namespace {

// resetInstance clears only the services pointer; the server mode stays, so a rebuilt instance
// shows the same build label.
struct Instance {
    QMSharedInterface* services = nullptr;
    int serverMode = QMSharedInterface::kServerRelease;
};

Instance& state() {
    static Instance instance;
    return instance;
}

// Deletes the services at process exit.
struct Cleanup {
    ~Cleanup() { QMSharedInterface::resetInstance(); }
};

constexpr int kBuildLabelZ = 1000;

} // namespace

QMSharedInterface* QMSharedInterface::getInstance() {
    if (!state().services) {
        // The hub and the toast hook are function statics too; touching them
        // first makes them outlive the clean-up, which reaches both.
        ObserverCenter::getInstance();
        VornTools::setToastHook(nullptr);
        // Constructed once, however often the services are reset and rebuilt. Its destructor goes
        // through resetInstance, so it releases whichever instance is current at exit, or nothing.
        static Cleanup cleanup;
        state().services = new QMSharedInterface();
    }
    return state().services;
}

void QMSharedInterface::resetInstance() {
    // The stored pointer is cleared before the release, so the object being destroyed can no
    // longer be reached through state(). A second call finds null and does nothing.
    QMSharedInterface* services = std::exchange(state().services, nullptr);
    if (services) services->release();
}

void QMSharedInterface::setServerMode(int mode) { state().serverMode = mode; }

int QMSharedInterface::getServerMode() { return state().serverMode; }

std::string QMSharedInterface::buildLabelText(int serverMode) {
    switch (serverMode) {
        case kServerTest: return "测试包";
        case kServerDeveloper: return "开发包";
        default: return "";
    }
}

QMSharedInterface::QMSharedInterface() {
    engine::Director* director = engine::Director::getInstance();
    m_NotifyLayer = engine::Layer::create();
    // This reference is the object's own, so m_NotifyLayer stays valid even if the director is
    // given another notification node. The destructor releases it.
    m_NotifyLayer->retain();
    m_NotifyLayer->setName("NotifyLayer");
    director->setNotificationNode(m_NotifyLayer);

    // One empty pass through an off-screen target of the window's size, so the
    // first real one (a blurred dialog backdrop) does not pay for the set-up.
    if (engine::RenderTexture* warmUp = engine::RenderTexture::create(static_cast<int>(Constant::WIN_WIDTH),
                                                                      static_cast<int>(Constant::WIN_HEIGHT))) {
        warmUp->begin();
        warmUp->end();
        if (engine::Renderer* renderer = director->getRenderer()) renderer->flush();
    }

    // A release build yields an empty text, so no label is created and buildLabel_ stays null.
    const std::string label = buildLabelText(state().serverMode);
    if (!label.empty()) {
        buildLabel_ = engine::Label::createWithTTF(label, "fonts/heiti.ttf", 30);
        buildLabel_->setName("buildLabel");
        buildLabel_->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
        buildLabel_->setAnchorPoint(engine::Vec2(0, 1));
        buildLabel_->setPosition(10, 710);
        m_NotifyLayer->addChild(buildLabel_, kBuildLabelZ);
    }

    // The hub is given a raw pointer to this object, so each registration needs its matching
    // removal in the destructor.
    ObserverCenter::getInstance()->addServerObserver(this, &QMSharedInterface::onReqQuickBuyPower,
                                                     VevovOveDede::HttpMessage::OnReqQuickBuyPower, -1);
    ObserverCenter::getInstance()->addServerObserver(this, &QMSharedInterface::onReqQuickBuyCoin,
                                                     VevovOveDede::HttpMessage::OnReqQuickBuyCoin, -1);

    // The hook captures nothing and looks up the running scene at each call, so it holds no
    // pointer to a scene that may be gone.
    VornTools::setToastHook([](int code) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) {
            engine::logWarning("toast %d: no running scene to show it on", code);
            return;
        }
        if (Toast* toast = Toast::create(code)) scene->addChild(toast);
    });
}

QMSharedInterface::~QMSharedInterface() {
    VornTools::setToastHook(nullptr);
    ObserverCenter::getInstance()->removeServerObserver(this, VevovOveDede::HttpMessage::OnReqQuickBuyPower);
    ObserverCenter::getInstance()->removeServerObserver(this, VevovOveDede::HttpMessage::OnReqQuickBuyCoin);
    // Asks for an existing director only, so that tearing down at process exit does not create a
    // new one.
    if (engine::Director* director = engine::Director::instanceIfExists()) {
        // A node that someone else has installed in the meantime is left in place.
        if (director->getNotificationNode() == m_NotifyLayer) director->setNotificationNode(nullptr);
    }
    if (m_NotifyLayer) m_NotifyLayer->release();
}

void QMSharedInterface::addLoadingCircle() {
    // One circle serves all pending requests. With two of them the count goes 1, 2, then 1 on the
    // first completion, where the circle stays, and 0 on the second, where it goes.
    if (!circle_) {
        circle_ = QMLoadingCircle::create();
        m_NotifyLayer->addChild(circle_);
    }
    ++circleCount_;
}

void QMSharedInterface::removeLoadingCircle() {
    if (circleCount_ <= 0) {
        engine::logWarning("removeLoadingCircle without a matching addLoadingCircle; ignored");
        return;
    }
    if (--circleCount_ > 0 || !circle_) return;
    circle_->removeFromParent();
    // The layer held the circle, so the pointer must not be kept after the removal. Null also
    // tells the next addLoadingCircle to create a new one.
    circle_ = nullptr;
}

// Converts from GBK before showing, so text that is already UTF-8 belongs in addToastUTF8. A null
// text is treated as an empty one.
void QMSharedInterface::addToast(const char* text) { addToastUTF8(VornTools::GBKToUTF8(text ? text : "")); }

void QMSharedInterface::addToastUTF8(const std::string& text) {
    // The toast goes on the notification layer, so it needs no running scene and is not removed
    // with one.
    if (Toast* toast = Toast::create(text)) m_NotifyLayer->addChild(toast);
}

QMCommonDialog* QMSharedInterface::addBuyPowerDialog(int powerType) {
    return QMQuickBuyDialog::addBuyPowerDialog(powerType);
}

QMCommonDialog* QMSharedInterface::addBuyCoinDialog() { return QMQuickBuyDialog::addBuyCoinDialog(); }

void QMSharedInterface::showAwards(const std::vector<Reward>& rewards) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    QMAwardShowLayer* awards = QMAwardShowLayer::create();
    if (!awards) return;
    awards->setAward(rewards);
    scene->addChild(awards);
}

void QMSharedInterface::onReqQuickBuyPower(const QMHttpResponse& response) { onQuickBuyReply(response); }

void QMSharedInterface::onReqQuickBuyCoin(const QMHttpResponse& response) { onQuickBuyReply(response); }

// Failures are the transport's to show.
void QMSharedInterface::onQuickBuyReply(const QMHttpResponse& response) {
    // Both replies end here, and the body is not read: the result code alone decides on the toast.
    if (response.rstCode == 0) addToast("兑换成功！");
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMSharedInterface", QMSingletons::kFoundation,
                                                     &QMSharedInterface::resetInstance};
