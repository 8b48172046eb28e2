/*
 * Sends game requests and hands their replies to observers. A send by request id wraps the body in
 * a QMHttpRequest, holds it in m_Live and starts it; callBack takes the parsed reply, corrects the
 * server clock offset and notifies observers message by message. The send by path skips those
 * steps and gives the raw response to its own callback. Requests carry the session number current
 * at their creation, and raising that number separates them from whatever follows a restart or
 * reset.
 */
#include "Classes/Net/Transport/HttpTool.h"

#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/Transport/QMSharedTransportUi.h"
#include "Classes/Net/Cipher/CipherSettings.h"
#include "Classes/Net/Cipher/Des.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Transport/QMEngineHttpBackend.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Transport/ServerAddress.h"
#include "Classes/Proto/MessageBodies.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "message.pb.h"
#include "Classes/Data/QMSingletons.h"

#include <cctype>
#include <vector>

namespace pb = VevovOveDede::HttpMessage;

namespace {

std::unique_ptr<HttpTool>& slot() {
    static std::unique_ptr<HttpTool> instance;
    return instance;
}

// Process-wide, so that a reset transport still drops replies of before.
uint64_t& currentSession() {
    static uint64_t session = 1;
    return session;
}

// "API/Login/Orvo/VerifyUserSid.aspx": no scheme, no leading slash, no "..",
// nothing that ends the path early.
bool isPlainRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) {
        return false;
    }
    for (char c : path) {
        // The cast is needed because isalnum is undefined for a negative char. A path such as
        // a/b.aspx passes, while a?b=1 fails at the question mark.
        const bool allowed =
            std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '/' || c == '.' || c == '_' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

} // namespace

HttpTool* HttpTool::getInstance() {
    auto& instance = slot();
    if (!instance) {
        instance.reset(new HttpTool());
    }
    return instance.get();
}

void HttpTool::resetInstance() {
    // Raised before the instance goes, so a request that outlives the tool already carries an
    // older number than the current one.
    ++currentSession();
    slot().reset();
}

HttpTool::HttpTool() : m_BaseAddress(ServerAddress::defaultBaseUrl(Constant::_SERVER)) {
    backend()->setTimeouts(kTimeout, kTimeout);
}

HttpTool::~HttpTool() = default;

void HttpTool::send(RequestId requestId, google::protobuf::Message* body, bool showWaiting,
                    QMHttpRequest::Refusal refusal) {
    // Ownership of body passes here: the caller must neither delete it nor use it afterwards.
    send(requestId, std::unique_ptr<google::protobuf::Message>(body), showWaiting, refusal);
}

void HttpTool::send(RequestId requestId, std::unique_ptr<google::protobuf::Message> body, bool showWaiting,
                    QMHttpRequest::Refusal refusal) {
    auto request = engine::RefPtr<QMHttpRequest>::adopt(new QMHttpRequest(showWaiting, session(), refusal));
    // Registered before it is sent, so a remove made during send finds the entry. The local
    // reference then keeps the request alive until send returns.
    m_Live.emplace(request.get(), request);
    request->send(requestId, std::move(body));
}

void HttpTool::send(const std::string& path, const google::protobuf::Message* message, RawCallback callback) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.callback = std::move(callback);
    if (!isPlainRelativePath(path)) {
        engine::logError("side-road path refused: it must be a plain relative path");
        request.url.clear(); // refused by every backend: the failure arrives next frame
    } else {
        request.url = m_BaseAddress + path;
        if (message) {
            request.body = encipher(message->SerializeAsString());
        }
    }
    post(std::move(request));
}

bool HttpTool::setServerAddr(const std::string& host, int port) { return setServerAddr(host, port, false); }

bool HttpTool::setServerAddr(const std::string& host, int port, bool https) {
    const auto url =
        ServerAddress::baseUrl(host, port, https ? ServerAddress::Scheme::Https : ServerAddress::Scheme::Http);
    // A host or port that yields no URL leaves the former base address in use.
    if (!url) {
        return false;
    }
    m_BaseAddress = *url;
    return true;
}

void HttpTool::remove(QMHttpRequest* request) {
    auto it = m_Live.find(request);
    if (it == m_Live.end()) {
        return;
    }
    // The caller is a callback of the request and holds its own reference
    // (the engine request's, or the dialog's), so this is not the last one.
    m_Live.erase(it);
}

std::pair<int, std::string> HttpTool::callBack(QMHttpRequest* request, const pb::ResponseMsgList& list) {
    std::pair<int, std::string> result{0, std::string()};
    PlayerNetData* player = PlayerNetData::getInstance();
    // Remembered because an observer may restart the game from inside notifyServer; the comparison
    // after each notification detects that.
    const uint64_t dispatchSession = session();
    for (const pb::ResponseMsg& message : list.msgs()) {
        QMHttpResponse response;
        response.responseId = message.responseid();
        response.rstCode = message.rstcode();
        response.rstMessage = message.rstmessage();
        response.timeStamp = message.timestamp();
        response.request = request;
        response.data = MessageBodies::unpackResponseBody(response.responseId, message.data());

        // Subtracting the old offset recovers the device clock, so corrections replace each other
        // instead of adding up. With device time 1000 and offset 5, nowTime gives 1005; a reply
        // stamped 1010 then sets the offset to 1010 - 1000 = 10. This happens before the observers
        // run, so they already see the corrected time.
        const int64_t deviceNow = static_cast<int64_t>(PlayerNetDataHelper::nowTime()) - player->m_TimeOffset;
        player->m_TimeOffset = static_cast<int32_t>(response.timeStamp - deviceNow);

        ObserverCenter::getInstance()->notifyServer(response.responseId, response);
        if (response.rstCode > 0) {
            // An error does not stop the loop: later messages are still dispatched, and the last
            // positive code wins. Codes 5, 0, 7 return 7, and 5, 0 return 5.
            result = {response.rstCode, response.rstMessage};
        }
        if (session() != dispatchSession) {
            // An observer restarted the game: the rest of this reply belongs
            // to the session that just ended.
            engine::log("reply to request %d: the game restarted during its dispatch; the rest is dropped",
                        request ? request->getRequestId() : -1);
            return {0, std::string()};
        }
    }
    return result;
}

uint64_t HttpTool::session() const { return currentSession(); }

void HttpTool::beginNewSession() {
    ++currentSession();
    // Keys are collected first, since erasing an entry inside the loop over m_Live would
    // invalidate its iterator. Requests in flight keep their entry and their older session number.
    std::vector<const QMHttpRequest*> waiting;
    for (const auto& [key, request] : m_Live) {
        if (!request->inFlight()) {
            waiting.push_back(key);
        }
    }
    for (const QMHttpRequest* key : waiting) {
        m_Live.erase(key);
    }
}

bool HttpTool::isLive(const QMHttpRequest* request) const { return m_Live.count(request) != 0; }

void HttpTool::setBackend(QMHttpBackend* backend) {
    m_Backend = backend;
    // Timeouts are set on the backend object, so each switch has to apply them again. A null
    // backend selects the engine's own, which then receives them.
    this->backend()->setTimeouts(kTimeout, kTimeout);
}

QMTransportUi* HttpTool::ui() const { return m_Ui ? m_Ui : QMSharedTransportUi::getInstance(); }

QMHttpBackend* HttpTool::backend() const { return m_Backend ? m_Backend : QMEngineHttpBackend::getInstance(); }

std::string HttpTool::encipher(const std::string& bytes) const {
    return Des(Constant::SERVER_KEY()).desEncrypt(bytes, Des::PADDING_PKCS7);
}

void HttpTool::post(engine::HttpRequest request) {
    // Copied before the request is moved away, because a refusal below still needs it.
    engine::HttpRequest::Callback callback = request.callback;
    if (backend()->send(std::move(request))) {
        return;
    }
    engine::logError("http request refused before it was sent; its failure is reported next frame");
    if (!callback) {
        return;
    }
    // Posted rather than called directly, so the sender's own code finishes before it hears of the
    // failure. The task captures the callback and not this, so it does not depend on the tool
    // still existing when it runs.
    engine::Director::getInstance()->getTaskQueue()->post([callback] {
        engine::HttpResponse failed;
        failed.errorText = "refused before sending";
        callback(*engine::HttpClient::getInstance(), failed);
    });
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"HttpTool", QMSingletons::kNetTransport, &HttpTool::resetInstance};
