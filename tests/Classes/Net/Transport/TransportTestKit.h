#pragma once
// What the transport and server-logic tests share: a backend that records each
// post and completes it when the test says so, a UI sink that records the
// circle, toasts and dialogs and presses their buttons, reply builders, and a
// fixture that gives each test fresh singletons and a fixed device clock.

#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpBackend.h"
#include "Classes/Net/Transport/QMTransportUi.h"
#include "engine/base/TaskQueue.h"
#include "engine/net/HttpClient.h"
#include "message.pb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace transporttest {

namespace pb = VevovOveDede::HttpMessage;

class RecordingBackend : public QMHttpBackend {
public:
    bool send(engine::HttpRequest request) override;
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read) override;

    // Every request handed over, in order; a completed one keeps its fields
    // but loses its callback.
    std::vector<engine::HttpRequest> posts;
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds readTimeout{0};
    // When false, send refuses (as the engine's client does after shutdown).
    bool accept = true;

    // The deciphered envelope of post i; none when it does not decipher or parse.
    std::optional<pb::RequestMsg> envelope(size_t i) const;
    // Request ids of every post, in order.
    std::vector<int> postedIds() const;

    void reply(size_t i, const pb::ResponseMsgList& list);
    void replyRaw(size_t i, const std::string& body);
    void fail(size_t i, long statusCode);
    // Completes the last post.
    void replyLast(const pb::ResponseMsgList& list) { reply(posts.size() - 1, list); }

private:
    void complete(size_t i, const engine::HttpResponse& response);

    engine::TaskQueue unusedQueue_;
    engine::HttpClient client_{unusedQueue_};
};

class RecordingUi : public QMTransportUi {
public:
    struct Dialog {
        DialogKind kind;
        std::string text;
        std::function<void()> onOk;
        std::function<void()> onCancel;
        bool open = true;
    };

    void addLoading() override;
    void removeLoading() override;
    void showToast(const std::string& text) override;
    bool showDialog(DialogKind kind, const std::string& text, std::function<void()> onOk,
                    std::function<void()> onCancel) override;

    // Presses a button of the last open dialog: its callback runs, it closes.
    void pressOk();
    void pressCancel();
    const Dialog* lastDialog() const { return dialogs.empty() ? nullptr : &dialogs.back(); }
    int openDialogs() const;

    int loading = 0;
    int loadingAdds = 0;
    int loadingRemoves = 0;
    std::vector<std::string> toasts;
    std::vector<Dialog> dialogs;
    // When set, every dialog is answered with this button before showDialog returns.
    std::optional<bool> answerAtOnceWithOk;
    // When set, no dialog can be built: showDialog records nothing and says so.
    bool failDialogs = false;
};

pb::ResponseMsg response(int responseId, int code = 0, const google::protobuf::Message* body = nullptr,
                         const std::string& message = std::string(), int timeStamp = 0);
pb::ResponseMsgList replyOf(std::initializer_list<pb::ResponseMsg> responses);

// Fresh transport, event hub, player state, server and game logic, director;
// the recording backend and UI plugged in; the device clock at kDeviceNow.
class TransportTest : public ::testing::Test {
protected:
    static constexpr int64_t kDeviceNow = 1700000000;

    void SetUp() override;
    void TearDown() override;
    static void resetSingletons();

    HttpTool* http() { return HttpTool::getInstance(); }

    RecordingBackend backend;
    RecordingUi ui;
    int64_t deviceNow = kDeviceNow;
    // Login scenes the restart built.
    int loginScenesBuilt = 0;
};

} // namespace transporttest
