/*
 * Sets up the process-wide services and keeps the start picture up until a minimum time has passed
 * and the server address is known. init creates the services and schedules the request, and
 * onEnter registers the observer for its reply. onReqGetServerIP hands the address to the
 * transport and sets addressReceived_. update polls that flag together with elapsed_ and calls
 * leave once, which fades out and replaces the scene. A failed reply leaves the flag unset, so the
 * scene stays.
 */
#include "Classes/Screens/Start/QMStartScene.h"

#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Logic/QMCardLogic.h"
#include "Classes/Net/Logic/QMGameLogic.h"
#include "Classes/Net/Logic/QMPvpLogic.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/Logic/QMShopLogic.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Transport/ServerAddress.h"
#include "Classes/Screens/Update/QMUpdateResource.h"
#include "engine/app/Director.h"
#include "engine/app/actions/CallFunc.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

#include "message.pb.h"

#include <cstdlib>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// The id onEnter registers under and onExit removes; both must use the same one.
constexpr int kServerIpResponse = 65;

// A host named by a setting, or "" when it is unset or not a host.
std::string settingHost(const char* variable) {
    // getenv gives null for an unset variable, so the null test has to come before the host check
    // and the string construction.
    const char* value = std::getenv(variable);
    return value && ServerAddress::isValidHost(value) ? std::string(value) : std::string();
}

} // namespace

QMStartScene* QMStartScene::createScene() { return engine::makeAutoreleased<QMStartScene>(); }

bool QMStartScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    setName("StartScene");
    // A missing picture is logged but does not fail init, so picture_ can be null from here on;
    // leave allows for that.
    picture_ = engine::Sprite::create(kPicture);
    if (picture_) {
        picture_->setPosition(engine::Vec2(640, 360));
        addChild(picture_);
    } else {
        engine::logError("start scene: no start picture %s", kPicture);
    }
    scheduleUpdate();

    // The returned pointers are dropped: these calls only make sure the logic singletons exist
    // before the address request is sent.
    QMGameLogic::getInstance();
    QMCardLogic::getInstance();
    QMShopLogic::getInstance();
    QMPvpLogic::getInstance();
    QMServerLogic::getInstance();
    VornShaderManager::getInstance()->preLoad();
    QMUserSetting::getInstance()->load();
    // The services' build label names the build's own server setting.
    QMSharedInterface::setServerMode(Constant::_SERVER);
    QMSharedInterface::getInstance();

    // Sending directly from init would put the request ahead of onEnter, where the observer for
    // its reply is added. The zero delay hands the send to the scheduler instead.
    scheduleOnce([this](float) { sendServerIpRequest(); }, 0.0f, "delay");
    installBackKey();
    return true;
}

void QMStartScene::installBackKey() {
    // One listener for the whole process, over every later scene; a start
    // scene built again (by name) adds no second one.
    static engine::RefPtr<engine::EventListenerKeyboard> listener;
    // The static reference keeps the listener alive between scenes. If it has been unregistered
    // meanwhile, a new one is created and replaces it.
    if (listener && listener->isRegistered()) {
        return;
    }
    listener = engine::EventListenerKeyboard::create();
    // Captures nothing, so the handler stays valid after the scene that installed it is gone.
    listener->onKeyReleased = [](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) {
            JniFunc::moreGame();
        }
    };
    // A fixed priority ties the listener to no node, so replacing the scene does not take it away.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener.get(), -1);
}

void QMStartScene::sendServerIpRequest() {
    auto body = std::make_unique<pb::ReqGetServerIPData>();
    body->set_version(JniFunc::getVersion());
    body->set_channel(JniFunc::getChannel());
    HttpTool::getInstance()->send(RequestId::ReqGetServerIP, std::move(body), false);
}

void QMStartScene::onEnter() {
    engine::Scene::onEnter();
    // Paired with the removal in onExit: a reply is handled only while the scene is entered.
    ObserverCenter::getInstance()->addServerObserver(this, &QMStartScene::onReqGetServerIP, kServerIpResponse, 0);
}

void QMStartScene::onExit() {
    engine::Scene::onExit();
    ObserverCenter::getInstance()->removeServerObserver(this, kServerIpResponse);
}

int QMStartScene::serverModeOfAddress(const std::string& ip) {
    const std::string test = settingHost("QM_TEST_SERVER_HOST");
    // The empty test keeps an empty ip from matching an unset setting. The test host is compared
    // first, so it wins when both settings name the same host.
    if (!test.empty() && ip == test) {
        return QMSharedInterface::kServerTest;
    }
    const std::string developer = settingHost("QM_DEV_SERVER_HOST");
    if (!developer.empty() && ip == developer) {
        return QMSharedInterface::kServerDeveloper;
    }
    return QMSharedInterface::kServerRelease;
}

void QMStartScene::onReqGetServerIP(const QMHttpResponse& response) {
    const auto* reply = response.body<pb::OnReqGetServerIPData>();
    // Returning here leaves addressReceived_ false, so update goes on waiting.
    if (response.rstCode != 0 || !reply) {
        return;
    }
    if (!HttpTool::getInstance()->setServerAddr(reply->ip(), reply->port())) {
        // The transport logged why; the old address stays and the scene waits.
        return;
    }
    const int mode = serverModeOfAddress(reply->ip());
    // A release address leaves m_serverMode as it was and adds no label.
    if (mode != QMSharedInterface::kServerRelease) {
        HttpTool::getInstance()->m_serverMode = mode;
        const char* text = mode == QMSharedInterface::kServerTest ? kTestServerLabel : kDeveloperServerLabel;
        if (engine::Label* label = engine::Label::createWithTTF(text, "fonts/heiti.ttf", 30)) {
            label->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
            // Anchored at its top left corner, the label hangs down and to the right from (10,
            // 680), whatever the length of its text.
            label->setAnchorPoint(engine::Vec2(0, 1));
            label->setPosition(engine::Vec2(10, 680));
            QMSharedInterface::getInstance()->m_NotifyLayer->addChild(label, 1000);
        }
    }
    // Set last, after the transport has taken the address, because update may leave the scene on
    // the next frame that sees it.
    addressReceived_ = true;
}

void QMStartScene::update(float delta) {
    // The time is tested before delta is added, so the frame that crosses the limit does not leave
    // yet. With elapsed_ at 0.99 and a delta of 0.02 it becomes 1.01, and leave runs on the
    // following frame at the earliest.
    if (elapsed_ >= kMinimumShowTime && addressReceived_ && !leaving_) {
        leave();
    }
    elapsed_ += delta;
}

void QMStartScene::leave() {
    // The flag and the stopped update both keep a second fade, and with it a second scene change,
    // from starting.
    leaving_ = true;
    unscheduleUpdate();
    // Without a picture the scene itself carries the fade, so the sequence still runs and the next
    // scene follows after kFadeTime.
    engine::Node* target = picture_ ? static_cast<engine::Node*>(picture_) : this;
    target->runAction(engine::Sequence::create(engine::FadeOut::create(kFadeTime), engine::CallFunc::create([] {
                                                   if (QMUpdateResource* next = QMUpdateResource::createScene()) {
                                                       engine::Director::getInstance()->replaceScene(next);
                                                   }
                                               })));
}
