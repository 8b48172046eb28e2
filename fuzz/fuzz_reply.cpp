// The server reply road of the client: the bytes of an HTTP reply body as the
// transport receives them for a request (its id from the first byte), parsed
// as the response list, dispatched response by response to the server logic
// (player, arena and rank state), and the codes handled (toast, retry dialog,
// fatal dialog). Requests the handlers send in turn go nowhere; dialogs are
// shown and never answered, or (odd second byte) cannot be built.

#include "FuzzSupport.h"
#include "HeadlessEngine.h"

#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Net/State/RankNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpBackend.h"
#include "Classes/Net/Transport/QMTransportUi.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"

#include <vector>

namespace {

// Keeps the completions of what the transport posts, so one can be answered.
class HeldBackend : public QMHttpBackend {
public:
    bool send(engine::HttpRequest request) override {
        held.push_back(std::move(request));
        return true;
    }
    void setTimeouts(std::chrono::milliseconds, std::chrono::milliseconds) override {}
    std::vector<engine::HttpRequest> held;
};

class SilentUi : public QMTransportUi {
public:
    void addLoading() override {}
    void removeLoading() override {}
    void showToast(const std::string&) override {}
    bool showDialog(DialogKind, const std::string&, std::function<void()>, std::function<void()>) override {
        return canShow;
    }
    bool canShow = true;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    fuzzsupport::headlessScene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    fuzzsupport::headlessScene();
    HeldBackend backend;
    SilentUi ui;
    ui.canShow = (data[1] & 1) == 0;
    HttpTool* http = HttpTool::getInstance();
    http->setBackend(&backend);
    http->setUi(&ui);
    QMServerLogic::getInstance();

    http->send(static_cast<RequestId>(data[0]), nullptr, true);
    if (!backend.held.empty()) {
        engine::HttpRequest request = std::move(backend.held.front());
        backend.held.clear();
        engine::HttpResponse reply;
        reply.succeeded = true;
        reply.statusCode = 200;
        reply.body.assign(reinterpret_cast<const char*>(data + 2), size - 2);
        request.callback(*engine::HttpClient::getInstance(), reply);
    }
    engine::Director::getInstance()->stepFrames(2);

    QMServerLogic::resetInstance();
    HttpTool::resetInstance();
    PlayerNetData::getInstance()->clear();
    PvpNetData::getInstance()->clear();
    RankNetData::getInstance()->clear();
    fuzzsupport::endInput();
    return 0;
}
