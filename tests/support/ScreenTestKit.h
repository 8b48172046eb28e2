#pragma once
// What the screen tests share: the transport on the recording backend and UI
// (TransportTest), the sample assets on the search path with the widget
// readers, a fresh writable directory and an in-memory key-value store, the
// screen catalog installed, a running director on the fixed clock and a touch
// injector on its dispatcher. Replies are written by the test:
//
//   QMServerScene* scene = show(QMServerScene::createScene());
//   answer(RequestId::ReqBillboard, 0, &billboard);   // the last post of 73
//   tap("btn_start_game");
//
// Link tests/support/ScreenTestKit.cpp and tests/Classes/Net/Transport/TransportTestKit.cpp.

#include "Classes/Foundation/Host/QMHost.h"
#include "Classes/Net/Transport/TransportTestKit.h"

#include "engine/input/TouchInjector.h"
#include "engine/scene/Scene.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace screentest {

namespace pb = VevovOveDede::HttpMessage;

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
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `scene` as the director's scene (replacing the running one) and
    // steps one frame so it has entered.
    template <class T>
    T* show(T* scene) {
        showScene(static_cast<engine::Scene*>(scene));
        return scene;
    }
    void showScene(engine::Scene* scene);
    void frames(unsigned n);
    void seconds(float s);
    engine::Scene* running() const;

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

    // The texts of the toasts on the notification node now, oldest first.
    std::vector<std::string> toasts() const;

    FakeHost host;
    std::filesystem::path writable;
    std::unique_ptr<engine::TouchInjector> touch;
};

} // namespace screentest
