#pragma once
// One protocol request: its id, its body and whether it shows the loading
// circle. The transport's live set holds it while it is in flight or waits for
// the player's choice in a retry dialog; each post's engine request holds
// another reference until its completion has run, so a request that is
// forgotten from inside its own completion or dialog callback lives until
// that callback returns.
//
// Every post builds the envelope afresh from the player state's guid, server
// id and cookie as they are at that moment.
//
// Main thread only.

#include "Classes/Proto/MessageIds.h"
#include "engine/base/Ref.h"

#include <google/protobuf/message.h>

#include <cstdint>
#include <memory>

namespace engine {
class HttpClient;
struct HttpResponse;
} // namespace engine

class QMHttpRequest : public engine::Ref {
public:
    // What the transport does with a reply that the player would otherwise
    // never see again: a refused request whose code shows at most a toast.
    enum class Refusal {
        Forget, // as every request: the code decides
        OfferRetry, // the retry dialog, so a caller waiting for the answer is never stuck
    };

    // session: the transport's session when the request was made; replies
    // that arrive in a later session are dropped.
    QMHttpRequest(bool showWaiting, uint64_t session, Refusal refusal = Refusal::Forget);
    ~QMHttpRequest() override;

    // Stores the id and the body (owned from now on) and posts the envelope.
    void send(RequestId requestId, std::unique_ptr<google::protobuf::Message> body);
    // Posts the envelope again with the same body.
    void resend();
    // The completion of a post, on the main thread.
    void httpCallback(engine::HttpClient& client, const engine::HttpResponse& response);

    int getRequestId() const { return m_RequestId; }
    const google::protobuf::Message* getBody() const { return m_Body.get(); }
    template <class T>
    const T* body() const {
        return dynamic_cast<const T*>(m_Body.get());
    }
    bool showWaiting() const { return m_ShowWaiting; }
    uint64_t session() const { return m_Session; }
    Refusal refusal() const { return m_Refusal; }
    // True from a post until its completion.
    bool inFlight() const { return m_InFlight; }
    // Posts so far (the first send and every resend).
    int postCount() const { return m_PostCount; }

    // The serialised envelope as it would be posted now (before the cipher).
    std::string buildEnvelope() const;

private:
    void post();
    void onTransportFailure(long statusCode);
    void onReply(const std::string& body);
    // The retry dialog; false when it could not be shown or was cancelled
    // before the call returned: the caller then gives the request up.
    bool offerRetry(const std::string& text);
    // Forgets the request and, when it was still waiting in this session,
    // tells its observers so (kGivenUp).
    void giveUp();
    // A record without a reply (kTransportFailure, kGivenUp) to the
    // observers of the request's own id.
    void notifyRecord(int code);

    bool m_ShowWaiting;
    uint64_t m_Session;
    Refusal m_Refusal;
    int m_RequestId = 0;
    std::unique_ptr<google::protobuf::Message> m_Body;
    bool m_InFlight = false;
    bool m_ShowingDialog = false;
    bool m_CancelledAtOnce = false;
    int m_PostCount = 0;
};
