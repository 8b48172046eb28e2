/*
 * Carries a protocol request from posting through completion to its outcome. A post wraps the
 * stored body in an envelope, enciphers it and hands it to the transport with a callback that
 * leads back here. The completion takes the failure path or the reply path, and both may end in
 * the retry dialog, whose OK posts again and whose Cancel gives up. The session number and the
 * transport's live set decide whether the request still counts.
 */
#include "Classes/Net/Transport/QMHttpRequest.h"

#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/Logic/QMGameLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Transport/QMTransportUi.h"
#include "Classes/Proto/MessageBodies.h"
#include "engine/base/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "message.pb.h"

#include <cstdio>

namespace pb = VevovOveDede::HttpMessage;

namespace {

const char* const kRetrySuffix = "是否重试？";
const char* const kParseFailed = "数据解析出错！是否重试？";
// For a request that must be answered but got neither an answer nor a message.
const char* const kNotAnswered = "数据获取失败，是否重试？";

// The longest result, 46 bytes of UTF-8 text and up to 11 for the number, fits the 96-byte buffer.
std::string connectionFailedText(long statusCode) {
    char text[96];
    std::snprintf(text, sizeof text, "服务器连接失败，是否重试？code = %d", static_cast<int>(statusCode));
    return text;
}

} // namespace

QMHttpRequest::QMHttpRequest(bool showWaiting, uint64_t session, Refusal refusal)
    : m_ShowWaiting(showWaiting), m_Session(session), m_Refusal(refusal) {}

QMHttpRequest::~QMHttpRequest() = default;

void QMHttpRequest::send(RequestId requestId, std::unique_ptr<google::protobuf::Message> body) {
    m_RequestId = requestId;
    m_Body = std::move(body);
    post();
}

void QMHttpRequest::resend() { post(); }

std::string QMHttpRequest::buildEnvelope() const {
    const PlayerNetData* player = PlayerNetData::getInstance();
    pb::RequestMsg envelope;
    envelope.set_requstid(static_cast<RequestId>(m_RequestId));
    envelope.set_guid(player->m_Guid);
    envelope.set_serverid(player->m_ServerId);
    envelope.set_cookie(player->m_Cookie);
    if (m_Body && !MessageBodies::packRequestBody(m_RequestId, *m_Body, envelope.mutable_data())) {
        engine::logError("request %d: its body is of another class than the id's; sent without a body", m_RequestId);
        // mutable_data created the field before the packing failed, so it is cleared to keep an
        // empty or partly filled body out of the envelope.
        envelope.clear_data();
    }
    return envelope.SerializeAsString();
}

void QMHttpRequest::post() {
    HttpTool* tool = HttpTool::getInstance();
    engine::HttpRequest request;
    request.url = tool->getBaseAddress() + HttpTool::kProtocolPath;
    request.method = engine::HttpMethod::Post;
    request.body = tool->encipher(buildEnvelope());
    engine::RefPtr<QMHttpRequest> self(this);
    request.callback = [self](engine::HttpClient& client, const engine::HttpResponse& response) {
        self->httpCallback(client, response);
    };
    m_InFlight = true;
    ++m_PostCount;
    engine::logDebug("request %d posted (%zu bytes)", m_RequestId, request.body.size());
    tool->post(std::move(request));
    // Added once per post and taken off once in the completion. A completion does not run inside
    // tool->post, so the count goes up before it comes down.
    if (m_ShowWaiting) {
        tool->ui()->addLoading();
    }
}

void QMHttpRequest::httpCallback(engine::HttpClient&, const engine::HttpResponse& response) {
    // HttpTool::remove may drop the live set's reference while this runs.
    engine::RefPtr<QMHttpRequest> keepAlive(this);
    m_InFlight = false;
    HttpTool* tool = HttpTool::getInstance();
    if (m_ShowWaiting) {
        tool->ui()->removeLoading();
    }
    // Comes after the circle's count is released and before the branches below, so a late failure
    // opens no dialog in the new session either.
    if (m_Session != tool->session()) {
        engine::log("reply to request %d belongs to a session that has ended; dropped", m_RequestId);
        tool->remove(this);
        return;
    }
    if (!response.succeeded) {
        onTransportFailure(response.statusCode);
        return;
    }
    onReply(response.body);
}

void QMHttpRequest::onTransportFailure(long statusCode) {
    engine::logWarning("request %d failed: HTTP status %ld", m_RequestId, statusCode);
    // The dialog is offered first but its result is held back, so observers get -1 before the -2
    // of giveUp, even when Cancel was pressed inside showDialog.
    const bool shown = offerRetry(connectionFailedText(statusCode));
    notifyRecord(QMHttpResponse::kTransportFailure);
    if (!shown) {
        giveUp();
    }
}

void QMHttpRequest::notifyRecord(int code) {
    QMHttpResponse record;
    record.responseId = m_RequestId;
    record.rstCode = code;
    record.timeStamp = PlayerNetDataHelper::nowTime();
    record.request = this;
    ObserverCenter::getInstance()->notifyServer(m_RequestId, record);
}

void QMHttpRequest::giveUp() {
    engine::RefPtr<QMHttpRequest> keepAlive(this);
    HttpTool* tool = HttpTool::getInstance();
    // Read before remove, after which isLive would be false. A second giveUp, or one after a
    // restart, finds this false and sends no further record.
    const bool waited = m_Session == tool->session() && tool->isLive(this);
    tool->remove(this);
    if (waited) {
        notifyRecord(QMHttpResponse::kGivenUp);
    }
}

void QMHttpRequest::onReply(const std::string& body) {
    HttpTool* tool = HttpTool::getInstance();
    pb::ResponseMsgList list;
    if (!list.ParseFromString(body)) {
        engine::logError("reply to request %d does not parse as a response list (%zu bytes)", m_RequestId, body.size());
        if (!offerRetry(kParseFailed)) {
            giveUp();
        }
        return;
    }
    const auto [code, message] = tool->callBack(this, list);
    // An observer run by callBack may have restarted the game; the reply's code must then open no
    // dialog or toast in the new session.
    if (m_Session != tool->session()) {
        tool->remove(this);
        return;
    }

    if (code >= 3000) {
        tool->remove(this);
        // Copied out because the request, removed just above, may be gone by the time OK is
        // pressed.
        const uint64_t session = m_Session;
        tool->ui()->showDialog(
            QMTransportUi::DIALOG_OK, message,
            [session] {
                // A second fatal dialog of the same session restarts nothing more.
                if (HttpTool::getInstance()->session() == session) {
                    QMGameLogic::getInstance()->restartGame();
                }
            },
            nullptr);
        return;
    }
    if (code >= 2000) {
        if (!offerRetry(message + kRetrySuffix)) {
            giveUp();
        }
        return;
    }

    // Only a response with the request's own id and a code of 0 or below counts. For request 12, a
    // reply holding push 40 with code 0 and 12 with code 1200 leaves this false: OfferRetry then
    // opens the dialog with the message, while Forget shows a toast.
    bool answered = false;
    for (const pb::ResponseMsg& response : list.msgs()) {
        answered = answered || (response.responseid() == m_RequestId && response.rstcode() <= 0);
    }
    if (m_Refusal == Refusal::OfferRetry && !answered) {
        if (!offerRetry(message.empty() ? std::string(kNotAnswered) : message + kRetrySuffix)) {
            giveUp();
        }
        return;
    }
    if (code >= 1000) {
        tool->ui()->showToast(message);
    }
    tool->remove(this);
}

// Returns true when a choice is pending or OK has already resent. m_ShowingDialog is set only
// during the showDialog call, so the Cancel callback can tell a press inside that call, which it
// just records for the caller, from a later one, where it must give up itself.
bool QMHttpRequest::offerRetry(const std::string& text) {
    engine::RefPtr<QMHttpRequest> self(this);
    m_ShowingDialog = true;
    m_CancelledAtOnce = false;
    const bool shown = HttpTool::getInstance()->ui()->showDialog(
        QMTransportUi::DIALOG_OK_CANCEL, text,
        [self] {
            HttpTool* transport = HttpTool::getInstance();
            // The dialog can outlast the request's session, and a late OK must not post an old
            // request with the new player state.
            if (self->m_Session != transport->session() || !transport->isLive(self.get())) {
                transport->remove(self.get());
                return;
            }
            self->resend();
        },
        [self] {
            // Cancelled before the dialog call returned: the caller gives up after its own records.
            if (self->m_ShowingDialog) {
                self->m_CancelledAtOnce = true;
            } else {
                self->giveUp();
            }
        });
    m_ShowingDialog = false;
    if (!shown) {
        // Nobody can ever choose: waiting for the choice would keep the request live for ever.
        engine::logError("request %d: its retry dialog could not be shown; the request is given up", m_RequestId);
    }
    return shown && !m_CancelledAtOnce;
}
