/*
 * Carries a player through publisher login and purchases, passing results between the host app,
 * the game server and the screens. A login session id is verified over HTTP, and the account it
 * yields is then registered with the game server. A purchase first gets an order from the server,
 * goes to the host directly or after a signing request depending on the channel, and once the host
 * reports payment the server is polled until the order settles or the polls run out. Per-order
 * poll counts, waiting orders and settled orders are the shared state that keeps repeated reports
 * and stray replies from acting twice.
 */
#include "Classes/Net/Sdk/SdkManager.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Host/QMHostCallbacks.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Transport/QMTransportUi.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/net/HttpResponse.h"
#include "message.pb.h"
#include "Classes/Data/QMSingletons.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <memory>

namespace pb = VevovOveDede::HttpMessage;

namespace {

// Holds the one reference that resetInstance releases. HTTP callbacks also compare against it to
// tell whether their manager is still the current one.
SdkManager*& slot() {
    static SdkManager* instance = nullptr;
    return instance;
}

// One frame at 60 frames per second.
constexpr float kToastDelay = 1.0f / 60.0f;

void addLoading() { HttpTool::getInstance()->ui()->addLoading(); }

void removeLoading() { HttpTool::getInstance()->ui()->removeLoading(); }

void showToast(const std::string& text) { HttpTool::getInstance()->ui()->showToast(text); }

bool isOwnChannel(const std::string& channel) {
    return channel == JniFunc::CHANNEL_OWN || channel == JniFunc::CHANNEL_OWN_ALT;
}

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// The order id in the key lets several orders wait under the same target, each cancellable alone;
// order A1 gives "delay:A1". The prefix keeps these keys apart from the "toast" key.
std::string delayKey(const std::string& orderId) { return "delay:" + orderId; }

} // namespace

SdkManager* SdkManager::getInstance() {
    if (slot() == nullptr) slot() = new SdkManager();
    return slot();
}

// Null before the first getInstance and after a reset; unlike getInstance it creates nothing.
SdkManager* SdkManager::instanceIfExists() { return slot(); }

// The slot is emptied before the release, so nothing can fetch the instance while it is being
// destroyed. A pending HTTP callback may still hold a reference, in which case destruction waits
// for that callback to go.
void SdkManager::resetInstance() {
    SdkManager* instance = slot();
    slot() = nullptr;
    if (instance) instance->release();
}

SdkManager::SdkManager() {
    ObserverCenter::getInstance()->addServerObserver(this, &SdkManager::httpCallback, pb::OnReqPayOrderNum, 0);
    ObserverCenter::getInstance()->addServerObserver(this, &SdkManager::onReqGetBuyReward, pb::OnReqGetBuyReward, 0);
    QMHostCallbacks::setListener(this);
}

// Undoes what the constructor registered and ends the waits still running.
SdkManager::~SdkManager() {
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqPayOrderNum);
    ObserverCenter::getInstance()->removeServerObserver(this, pb::OnReqGetBuyReward);
    // Destruction can come after a successor has made itself the listener, so only this object's
    // own registration is cleared.
    if (QMHostCallbacks::listener() == this) QMHostCallbacks::setListener(nullptr);
    // The scheduled lambdas capture a bare this and must not outlive it. Asking for an existing
    // director avoids creating one during teardown.
    if (engine::Director* director = engine::Director::instanceIfExists()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
    // The delays that would have lifted the touch block were just unscheduled, so it is lifted
    // here.
    if (!m_Waiting.empty()) VornTools::unblockAllTouch();
}

// --- login -------------------------------------------------------------------

void SdkManager::login() { JniFunc::Login(""); }

void SdkManager::loginSucceed(const std::string& sid) {
    if (JniFunc::getChannel() != JniFunc::CHANNEL_ORVO_SDK) {
        engine::log("publisher login reported on a channel without publisher logins; ignored");
        return;
    }
    pb::ReqSdkRegistLoginOrvo body;
    body.set_sid(sid);
    addLoading();
    // Keeps the manager alive until the reply arrives, even across resetInstance. The loading
    // circle is removed in either case, but the reply is applied only if this manager is still in
    // the slot.
    engine::RefPtr<SdkManager> self(this);
    HttpTool::getInstance()->send(kVerifySidPath, &body,
                                  [self](engine::HttpClient&, const engine::HttpResponse& response) {
                                      removeLoading();
                                      if (slot() == self.get()) self->onVerified(response);
                                  });
}

// Second step of the login: a failed transfer, an unparsable body or an unverified account all end
// in loginFailed, and only a verified account goes on to the game server.
void SdkManager::onVerified(const engine::HttpResponse& response) {
    pb::OnReqSdkRegistLoginOrvo reply;
    if (!response.succeeded) {
        engine::logError("publisher login: verification failed (status %ld)", response.statusCode);
        loginFailed();
        return;
    }
    if (!reply.ParseFromString(response.body)) {
        engine::logError("publisher login: the verification reply does not parse");
        loginFailed();
        return;
    }
    // An empty body parses as rstCode 0 without an account: not a verification.
    if (reply.rstcode() != 0 || reply.channelaccountid().empty()) {
        engine::logError("publisher login: not verified (code %d)", reply.rstcode());
        loginFailed();
        return;
    }
    // Kept beyond this request because payOrvoChannel later sends it with the signing request.
    PlayerNetData::getInstance()->m_AccountId = reply.channelaccountid();
    auto body = std::make_unique<pb::ReqChannelRegistLoginData>();
    body->set_accountid(reply.channelaccountid());
    body->set_imei(JniFunc::getImei());
    body->set_imsi(JniFunc::getImsi());
    body->set_iccid(JniFunc::getIccid());
    body->set_channel(JniFunc::getChannel());
    HttpTool::getInstance()->send(pb::ReqChannelRegistLogin, std::move(body), true);
}

void SdkManager::loginFailed() {
    toastNextFrame(kLoginFailedToast);
    ObserverCenter::getInstance()->notify(EVENT_LOGIN_FAILED);
}

// --- purchase ----------------------------------------------------------------

void SdkManager::pay(int payCodeId) {
    // Only the row's id goes to the server; the fee and order number used for payment come back in
    // the reply that httpCallback handles.
    const PayCodeConfig* row = QMDataManager::getInstance()->m_PayCodeInfo->getInfoById(payCodeId);
    if (row == nullptr) {
        engine::logError("pay: no pay code %d", payCodeId);
        return;
    }
    auto body = std::make_unique<pb::ReqPayOrderNumData>();
    body->set_id(row->id);
    body->set_version(JniFunc::getVersion());
    body->set_channelid(JniFunc::getChannel());
    HttpTool::getInstance()->send(pb::ReqPayOrderNum, std::move(body), true);
}

void SdkManager::pay(const PayCodeConfig*) {}

// Picks the payment route by the channel the app runs on. A refused order or one without a body
// stops here, with no payFailed notification.
void SdkManager::httpCallback(const QMHttpResponse& response) {
    const auto* order = response.body<pb::OnReqPayOrderNumData>();
    if (response.rstCode != 0 || order == nullptr) return;
    const std::string channel = JniFunc::getChannel();
    if (isOwnChannel(channel)) {
        payOwnChannel(order->payid(), order->payfee(), order->ordernum());
    } else if (channel == JniFunc::CHANNEL_ORVO_SDK) {
        payOrvoChannel(order->payfee(), order->ordernum());
    } else {
        engine::log("pay order for a channel without payments; ignored");
    }
}

void SdkManager::payOwnChannel(int payId, int payFee, const std::string& orderNum) {
    const std::string price = formatPrice(payFee);
    // The text below is joined without escaping, so a quote in the order number would break out of
    // its field. An empty price means the fee was negative.
    if (!isPlainOrderNumber(orderNum) || price.empty()) {
        engine::logError("pay order refused: its number or fee cannot be handed to the host");
        payFailed();
        return;
    }
    JniFunc::Pay("{\"id\"=\"" + std::to_string(payId) + "\",\"orderId\"=\"" + orderNum + "\",\"price\"=\"" + price +
                 "\"}");
}

// Has the order signed by the server before the host sees it. The order number needs no character
// check here, since onSigned writes it through a JSON writer that escapes it.
void SdkManager::payOrvoChannel(int payFee, const std::string& orderNum) {
    const std::string amount = formatPrice(payFee);
    if (amount.empty()) {
        engine::logError("pay order refused: negative fee");
        payFailed();
        return;
    }
    pb::ReqSdkSignPayParam body;
    body.set_amount(amount);
    body.set_orderid(orderNum);
    body.set_accountid(PlayerNetData::getInstance()->m_AccountId);
    body.set_signtype("MD5");
    addLoading();
    engine::RefPtr<SdkManager> self(this);
    HttpTool::getInstance()->send(kSignPayPath, &body,
                                  [self, amount, orderNum](engine::HttpClient&, const engine::HttpResponse& response) {
                                      removeLoading();
                                      if (slot() == self.get()) self->onSigned(response, amount, orderNum);
                                  });
}

void SdkManager::onSigned(const engine::HttpResponse& response, const std::string& amount,
                          const std::string& orderNum) {
    pb::OnReqSdkSignPayParam signed_;
    if (!response.succeeded || !signed_.ParseFromString(response.body)) {
        engine::logError("pay signing failed (status %ld)", response.statusCode);
        payFailed();
        return;
    }
    // The host would charge whatever it is handed: only the order asked for, at its price.
    if (signed_.orderid() != orderNum || signed_.amount() != amount || signed_.sign().empty()) {
        engine::logError("pay signing answered for another order or amount, or without a signature");
        payFailed();
        return;
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> json(text);
    json.StartObject();
    // Points into signed_, which must stay alive and unchanged until the loop has written the
    // members.
    const std::pair<const char*, const std::string*> members[] = {
        {"amount", &signed_.amount()},     {"orderId", &signed_.orderid()}, {"accountId", &signed_.accountid()},
        {"signType", &signed_.signtype()}, {"sign", &signed_.sign()},
    };
    for (const auto& [name, value] : members) {
        json.Key(name);
        json.String(value->c_str(), static_cast<rapidjson::SizeType>(value->size()));
    }
    json.EndObject();
    JniFunc::Pay(std::string(text.GetString(), text.GetSize()));
}

// Starts polling the server for an order the host reports as paid. An order whose polling ended
// without being settled, for example because the polls ran out, may be reported again and starts
// with a full count.
void SdkManager::paySucceed(const std::string& orderId) {
    if (m_OrderPolls.count(orderId) != 0) {
        engine::log("payment reported again for an order already being polled; ignored");
        return;
    }
    if (m_SettledOrders.count(orderId) != 0) {
        engine::logWarning("payment reported again for an order the server already settled; ignored");
        return;
    }
    // Entered before the request goes out, because onReqGetBuyReward ignores replies for orders
    // without an entry.
    m_OrderPolls[orderId] = kOrderPolls;
    requestOrder(orderId);
}

void SdkManager::requestOrder(const std::string& orderId) {
    auto body = std::make_unique<pb::ReqGetBuyRewardData>();
    body->set_orderid(orderId);
    HttpTool::getInstance()->send(pb::ReqGetBuyReward, std::move(body), true);
}

void SdkManager::onReqGetBuyReward(const QMHttpResponse& response) {
    const auto* asked = response.requestBody<pb::ReqGetBuyRewardData>();
    const auto* reply = response.body<pb::OnReqGetBuyRewardData>();
    // The request's id comes first because a failed reply may carry no body to read it from.
    const std::string orderId = asked ? asked->orderid() : (reply ? reply->orderid() : std::string());
    auto poll = m_OrderPolls.find(orderId);
    // A second reply during the delay must neither use up a poll nor schedule another request.
    if (poll == m_OrderPolls.end() || m_Waiting.count(orderId) != 0) {
        engine::log("order reply for an order not being polled; ignored");
        return;
    }
    // The entry and its count stay untouched, so a retried request does not cost the order a poll.
    if (transportRetries(response.rstCode)) {
        // The transport offers the player a retry: the resend's reply, or the record that the player gave it up,
        // ends this request of the poll.
        engine::log("order poll waits for the player's retry (code %d)", response.rstCode);
        return;
    }
    if (response.rstCode != 0 || reply == nullptr || reply->orderid() != orderId) {
        // The transport shows a failure code; the buyer must still hear that the purchase did not end well.
        engine::logError("order poll failed (code %d%s)", response.rstCode,
                         response.rstCode == 0 ? ", reply without this order" : "");
        endPoll(orderId);
        payFailed();
        return;
    }
    const int status = reply->orderstatus();
    if (status == Constant::ORDER_STATUS_FINISH) {
        settle(orderId);
        int shopId = reply->shopid();
        // The pointer refers to a local variable, so an observer that needs the shop id later must
        // copy it.
        ObserverCenter::getInstance()->notify(EVENT_PAY_RESULT, &shopId);
        toastNextFrame(kPaySucceededToast);
        return;
    }
    if (status == Constant::ORDER_STATUS_FAILED || status == Constant::ORDER_STATUS_CANCEL) {
        settle(orderId);
        payFailed();
        return;
    }
    // Counts replies that leave the order undecided. With a starting count of 3, the first two
    // leave 2 and 1 and schedule another poll; the third reaches 0 and ends as a failure.
    if (--poll->second <= 0) {
        endPoll(orderId);
        payFailed();
        return;
    }
    schedulePoll(orderId);
}

// True for a transport failure and for codes 2000 to 2999; 3000 is already a final failure.
bool SdkManager::transportRetries(int code) {
    return code == QMHttpResponse::kTransportFailure || (code >= 2000 && code < 3000);
}

// Touches stay blocked while at least one order sits in m_Waiting, which covers the pause between
// polls.
void SdkManager::schedulePoll(const std::string& orderId) {
    m_Waiting.insert(orderId);
    VornTools::blockAllTouch();
    scheduler()->scheduleOnce(
        [this, orderId](float) {
            // Leaves the waiting set before asking again; otherwise the reply to the new request
            // would be ignored as arriving during a wait.
            m_Waiting.erase(orderId);
            if (m_Waiting.empty()) VornTools::unblockAllTouch();
            if (m_OrderPolls.count(orderId) != 0) requestOrder(orderId);
        },
        this, kPollDelay, delayKey(orderId));
}

// Forgets the order without marking it settled. If it was waiting, its delay is cancelled too, and
// touches are released once no other order waits.
void SdkManager::endPoll(const std::string& orderId) {
    m_OrderPolls.erase(orderId);
    if (m_Waiting.erase(orderId) != 0) {
        scheduler()->unschedule(delayKey(orderId), this);
        if (m_Waiting.empty()) VornTools::unblockAllTouch();
    }
}

// For outcomes the server has decided, finished as well as failed or cancelled. The remembered id
// makes paySucceed ignore later reports of the same order.
void SdkManager::settle(const std::string& orderId) {
    endPoll(orderId);
    m_SettledOrders.insert(orderId);
}

void SdkManager::payFailed() {
    toastNextFrame(kPayFailedToast);
    ObserverCenter::getInstance()->notify(EVENT_PAY_FAILED);
}

// Empty when the order is not being polled, which differs from a count.
std::optional<int> SdkManager::pollsLeft(const std::string& orderId) const {
    auto it = m_OrderPolls.find(orderId);
    if (it == m_OrderPolls.end()) return std::nullopt;
    return it->second;
}

// --- helpers -----------------------------------------------------------------

void SdkManager::toastNextFrame(const char* text) {
    // Toasts queued before the callback runs share one schedule and are shown together in order.
    m_PendingToasts.emplace_back(text);
    if (scheduler()->isScheduled("toast", this)) return;
    scheduler()->schedule(
        [this](float) {
            std::vector<std::string> toasts;
            // Swapping first empties the queue, so a toast added while these are shown cannot
            // disturb the loop.
            toasts.swap(m_PendingToasts);
            for (const std::string& t : toasts) showToast(t);
        },
        this, 0.0f, 0, kToastDelay, false, "toast");
}

// Turns hundredths into a decimal text: 1250 gives "12.50", 1205 gives "12.05" and 5 gives "0.05".
// The added zero keeps two decimals when the remainder is below 10. A negative fee gives an empty
// text, which callers treat as a refusal.
std::string SdkManager::formatPrice(int feeInHundredths) {
    if (feeInHundredths < 0) return {};
    const int cents = feeInHundredths % 100;
    return std::to_string(feeInHundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

// Accepts only ASCII letters, digits, underscore and hyphen, none of which can end a quoted field
// in the text payOwnChannel builds.
bool SdkManager::isPlainOrderNumber(const std::string& orderNum) {
    if (orderNum.empty()) return false;
    for (char c : orderNum) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"SdkManager", QMSingletons::kNetLogic, &SdkManager::resetInstance};
