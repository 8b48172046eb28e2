#pragma once
// What the screen and dialog tests share: the transport on the recording
// backend and UI (TransportTest), the sample assets on the search path with
// the widget readers, every static table loaded, a fresh writable directory
// and an in-memory key-value store, the screen catalog installed, the server
// logic observing, a running scene on the fixed clock with a touch injector on
// its dispatcher, and a player whose base info (id kPlayerId) the test fills
// further. Replies are written by the test:
//
//   QMServerScene* scene = show(QMServerScene::createScene());
//   answer(RequestId::ReqBillboard, 0, &billboard);   // the last post of 73
//   tap("btn_start_game");
//
//   auto* dialog = openOnScene(QMVipInfoDialog::create());
//   dialog->onClickBtnReward(nullptr);
//   EXPECT_EQ(backend.postedIds(), std::vector<int>{71});
//
// Link tests/support/ScreenTestKit.cpp and tests/Classes/Net/Transport/TransportTestKit.cpp.

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Host/QMHost.h"
#include "Classes/Foundation/UI/Toast.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/TransportTestKit.h"
#include "Classes/Net/Ui/QMSharedInterface.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/TouchInjector.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace screentest {

namespace pb = VevovOveDede::HttpMessage;
using transporttest::replyOf;
using transporttest::response;

// The phone's host as the screens see it: device and channel strings, and a
// count of the pages and logins asked for.
class FakeHost : public QMHost {
public:
    std::string channel = "10000000";
    std::string version = "1.2.3";
    std::string imei = "imei-1";
    std::string imsi = "imsi-1";
    std::string iccid = "iccid-1";
    int moreGames = 0;
    int logins = 0;

    HostCallStatus Pay(const std::string&) override { return HostCallStatus::Answered; }
    HostCallStatus Login(const std::string&) override {
        ++logins;
        return HostCallStatus::Answered;
    }
    HostCallStatus moreGame() override {
        ++moreGames;
        return HostCallStatus::Answered;
    }
    HostAnswer<std::string> getImei() override { return HostAnswer<std::string>::answered(imei); }
    HostAnswer<std::string> getImsi() override { return HostAnswer<std::string>::answered(imsi); }
    HostAnswer<std::string> getIccid() override { return HostAnswer<std::string>::answered(iccid); }
    HostAnswer<std::string> getVersion() override { return HostAnswer<std::string>::answered(version); }
    HostAnswer<std::string> getChannel() override { return HostAnswer<std::string>::answered(channel); }
    HostAnswer<std::string> commonJni(const std::string&) override { return HostAnswer<std::string>::missing(); }
    HostAnswer<std::string> getBaseInfo() override { return HostAnswer<std::string>::missing(); }
    HostAnswer<int> SecondEnsure() override { return HostAnswer<int>::missing(); }
    HostAnswer<int> SecondEnsureBtn() override { return HostAnswer<int>::missing(); }
};

class ScreenTest : public transporttest::TransportTest {
public:
    static constexpr int kPlayerId = 4242;

protected:
    void SetUp() override;
    void TearDown() override;

    static PlayerNetData* player() { return PlayerNetData::getInstance(); }

    // Runs `scene` as the director's scene (replacing the running one) and
    // steps one frame so it has entered.
    template <class T>
    T* show(T* scene) {
        showScene(static_cast<engine::Scene*>(scene));
        return scene;
    }
    void showScene(engine::Scene* scene);
    static void frames(unsigned n);
    static void seconds(float s);
    static engine::Scene* running();

    // Puts a dialog on the fixture's scene and opens it, its opening finished.
    template <class T>
    T* openOnScene(T* dialog) {
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        scene->addChild(dialog, 10);
        dialog->open();
        frames(30);
        return dialog;
    }

    // The index of the last post of that request id, or -1.
    int lastPost(int requestId) const;
    // How many posts of that request id were made.
    int postCount(int requestId) const;
    // The body of the last post of that request id, parsed as T (none when absent).
    template <class T>
    std::optional<T> sentBody(int requestId) const {
        const int i = lastPost(requestId);
        if (i < 0) return std::nullopt;
        auto envelope = backend.envelope(static_cast<size_t>(i));
        T body;
        if (!envelope || !envelope->data().UnpackTo(&body)) return std::nullopt;
        return body;
    }
    // The body of the last request sent, as T; none when there is none of that class.
    template <class T>
    std::optional<T> lastBody() const {
        if (backend.posts.empty()) return std::nullopt;
        const auto envelope = backend.envelope(backend.posts.size() - 1);
        T body;
        if (!envelope || !envelope->data().UnpackTo(&body)) return std::nullopt;
        return body;
    }
    // Answers the last post of `requestId` with one response of the same id
    // (and the extra responses, after it), then steps a frame so it is handled.
    void answer(int requestId, int code = 0, const google::protobuf::Message* body = nullptr,
                std::initializer_list<pb::ResponseMsg> extra = {});

    // Answers the last post of `requestId` with result 0 and an empty body of
    // the id's own response class.
    void answerEmpty(int requestId);

    // Taps the centre of the named node (found under `root`, or the running
    // scene) through the real dispatcher; false when there is no such node.
    bool tap(const std::string& name, engine::Node* root = nullptr);
    bool tapAt(const engine::Vec2& point);
    // Taps a node (a button) through the real dispatcher; false when it is not on screen.
    bool tap(engine::Node* node);

    // The texts of the toasts on the notification node now, oldest first.
    static std::vector<std::string> toasts();

    static void setPower(PowerType type, int count, int max = 100);
    static void setGameRecord(GameRecordType type, int count);

    FakeHost host;
    std::filesystem::path writable;
    std::unique_ptr<engine::TouchInjector> touch;
    // The scene run at the start; show() replaces it.
    engine::Scene* scene = nullptr;
    // How often EVENT_INFO_CHANGE was raised since the start.
    int infoChanges = 0;

private:
    void onInfoChange(int, void*) { ++infoChanges; }
};

} // namespace screentest
