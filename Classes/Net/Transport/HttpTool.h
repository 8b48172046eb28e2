#pragma once
// The transport: the only way the client talks to the game server.
//
//   HttpTool::getInstance()->send(ReqHeroLevelUp, body, true);   // body: new'd, owned from here
//
// A protocol request is wrapped in the envelope with the player's identity,
// enciphered, posted to base address + "Pages/Server.aspx", and its reply is
// dispatched response by response, in list order, to the server observers of
// the event hub; each response sets the server-clock offset first. Then the
// last code above 0 of the reply decides what the player sees:
//   0 or below, 1 to 999   nothing; the request is forgotten
//   1000 to 1999           a toast with the message; forgotten
//   2000 to 2999           the retry dialog: OK resends, Cancel forgets
//   3000 and above         forgotten; a dialog whose OK restarts the game
// A transport failure delivers a record with code -1 to the observers of the
// request's own id and opens the retry dialog; a reply that does not parse
// opens its own retry dialog and reaches nobody. Nothing is resent without the
// player's OK. A request given up in a retry dialog (Cancel, or a dialog that
// could not be shown) delivers a record with code -2 to the same observers,
// so whoever waits for it learns that nothing more will come.
//
// Sessions: restartGame begins a new session. Replies to requests of an older
// session are dropped (their loading-circle count is still removed), so a late
// reply can neither refill the new session's state with the old one's nor
// reach cleared state; requests of the old session waiting in a dialog are
// forgotten at once.
//
// The side road posts one enciphered message without the envelope and hands
// the raw completion to the caller: no circle, no live set, no dispatch, no
// code handling.
//
// Request bodies, the guid, the cookie and the cipher key are never logged.
//
// Main thread only.

#include "Classes/Net/Transport/QMHttpRequest.h"
#include "Classes/Proto/MessageIds.h"
#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"

#include <google/protobuf/message.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <utility>

namespace VevovOveDede::HttpMessage {
class ResponseMsgList;
}

class QMHttpBackend;
class QMTransportUi;

class HttpTool {
public:
    static constexpr const char* kProtocolPath = "Pages/Server.aspx";
    static constexpr std::chrono::milliseconds kTimeout{10000};

    // The raw completion of the side road, on the main thread.
    using RawCallback = engine::HttpRequest::Callback;

    static HttpTool* getInstance();
    // Forgets every live request and the settings; the next getInstance starts
    // afresh (session numbers keep counting, so older replies stay dropped).
    // For tests.
    static void resetInstance();

    // The protocol road. body may be null; the transport owns it from now on.
    void send(RequestId requestId, google::protobuf::Message* body, bool showWaiting,
              QMHttpRequest::Refusal refusal = QMHttpRequest::Refusal::Forget);
    void send(RequestId requestId, std::unique_ptr<google::protobuf::Message> body, bool showWaiting,
              QMHttpRequest::Refusal refusal = QMHttpRequest::Refusal::Forget);

    // The side road: posts message (kept by the caller; null for no data),
    // enciphered as a request body, to base address + path ("API/Login/...").
    // A path that is not a plain relative path is refused (logged) and the
    // callback gets a failed response on the next frame.
    void send(const std::string& path, const google::protobuf::Message* message, RawCallback callback);

    // Sets the base address "http://host:port/" after checking host and port;
    // false (logged, the address unchanged) when either is refused.
    bool setServerAddr(const std::string& host, int port);
    bool setServerAddr(const std::string& host, int port, bool https);
    const std::string& getBaseAddress() const { return m_BaseAddress; }

    // Forgets the request: it leaves the live set and dies once the callback
    // that forgot it has returned.
    void remove(QMHttpRequest* request);
    // Dispatches every response of the reply; the (code, message) of the last
    // response whose code is above 0, or (0, "").
    std::pair<int, std::string> callBack(QMHttpRequest* request,
                                         const VevovOveDede::HttpMessage::ResponseMsgList& list);

    // The current session, and the start of a new one (restartGame).
    uint64_t session() const;
    void beginNewSession();

    bool isLive(const QMHttpRequest* request) const;
    size_t liveCount() const { return m_Live.size(); }

    // Seams. Neither is owned; null restores the default: the engine's client,
    // and the global UI services (circle, toasts, confirm dialog).
    void setBackend(QMHttpBackend* backend);
    QMHttpBackend* backend() const;
    void setUi(QMTransportUi* ui) { m_Ui = ui; }
    QMTransportUi* ui() const;

    // Used by the requests: the enciphered HTTP body of bytes, and the post.
    std::string encipher(const std::string& bytes) const;
    // Hands the request to the backend; when the backend refuses it, the
    // callback gets a failed response (status 0) on the next frame instead of
    // never.
    void post(engine::HttpRequest request);

    // 1 release, 2 test, 3 developer server; the start scene sets it.
    int m_serverMode = 1;

private:
    HttpTool();
    ~HttpTool();
    friend struct std::default_delete<HttpTool>;

    std::map<const QMHttpRequest*, engine::RefPtr<QMHttpRequest>> m_Live;
    std::string m_BaseAddress;
    QMHttpBackend* m_Backend = nullptr;
    QMTransportUi* m_Ui = nullptr;
};
