#pragma once
// The publisher's login and the top-up, between the host, the game server and
// the screens.
//
//   SdkManager::getInstance()->login();            // channel "20000001" only
//   SdkManager::getInstance()->pay(100001);        // a pay-code row id
//   // screens listen for EVENT_PAY_RESULT (int*: the delivered pay code id),
//   // EVENT_PAY_FAILED and EVENT_LOGIN_FAILED
//
// Login: the host's login id (sid) is verified by the game server; only a
// verified login (result 0 and an account id) sets the player's account id
// and sends request 72.
//
// Purchase: request 61 creates the order; the own channels hand the host
// {"id"="<payId>","orderId"="<orderNum>","price"="<price>"}, the publisher's
// channel first has the server sign {amount, orderId, accountId, signType}
// and hands the host that as compact JSON. Prices are the exact fee in units
// with two decimals ("6.50" for a fee of 650 hundredths). An order number that
// is not [A-Za-z0-9_-]+ is never put into the order text: the purchase fails.
//
// When the host reports a payment, request 62 asks about that order up to
// kOrderPolls times, kPollDelay seconds apart, with every touch blocked while
// it waits. Each order has its own count; a reply counts only for an order
// being polled, and names that order. A report of an order that is being
// polled, or that the server already settled (delivered, failed, cancelled),
// is logged and ignored. Every poll ends in exactly one
// EVENT_PAY_RESULT or EVENT_PAY_FAILED: delivered, refused, still not final
// after the last request, or a request that failed (the transport shows why).
// A request the transport offers to retry (a transport failure, a code from
// 2000 to 2999, an unreadable reply) does not end the poll: the resend's reply
// does, or the record that the player gave the request up.
//
// Toasts appear on the next frame; events, requests and the loading circle
// happen at once. The loading circle and toasts go through the transport's UI
// (the global UI services unless a test plugs in its own).
//
// Main thread only.

#include "Classes/Foundation/Host/QMPublisherListener.h"
#include "engine/base/Ref.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QMHttpResponse;
struct PayCodeConfig;

namespace engine {
class HttpClient;
struct HttpResponse;
} // namespace engine

class SdkManager : public engine::Ref, public QMPublisherListener {
public:
    static constexpr const char* kVerifySidPath = "API/Login/Orvo/VerifyUserSid.aspx";
    static constexpr const char* kSignPayPath = "API/Pay/Orvo/SignPayParams.aspx";
    static constexpr int kOrderPolls = 3;
    static constexpr float kPollDelay = 2.5f;
    static constexpr const char* kPaySucceededToast = "购买成功！";
    static constexpr const char* kPayFailedToast = "购买失败！";
    static constexpr const char* kLoginFailedToast = "登录失败！";

    static SdkManager* getInstance();
    static SdkManager* instanceIfExists();
    // Drops the instance (observers, timers, pending polls); for tests.
    static void resetInstance();

    void login();
    void pay(int payCodeId);
    // Kept for callers that hold a row; does nothing.
    void pay(const PayCodeConfig* config);

    // From the host (QMHostCallbacks).
    void loginSucceed(const std::string& sid) override;
    void loginFailed() override;
    void paySucceed(const std::string& orderId) override;
    void payFailed() override;

    // Server observers, priority 0.
    void httpCallback(const QMHttpResponse& response);
    void onReqGetBuyReward(const QMHttpResponse& response);

    // Requests of the order that may still be sent, or none when the order is
    // not being polled.
    std::optional<int> pollsLeft(const std::string& orderId) const;

    // "6.50" for 650: the fee in hundredths written exactly with two decimals;
    // empty for a negative fee.
    static std::string formatPrice(int feeInHundredths);
    static bool isPlainOrderNumber(const std::string& orderNum);

    ~SdkManager() override;

private:
    SdkManager();

    void payOwnChannel(int payId, int payFee, const std::string& orderNum);
    void payOrvoChannel(int payFee, const std::string& orderNum);
    void onVerified(const engine::HttpResponse& response);
    void onSigned(const engine::HttpResponse& response, const std::string& amount, const std::string& orderNum);
    void requestOrder(const std::string& orderId);
    void endPoll(const std::string& orderId);
    // Ends the poll of an order whose state the server gave as final, and remembers it.
    void settle(const std::string& orderId);
    void schedulePoll(const std::string& orderId);
    // Codes after which the transport offers the retry dialog for the same request.
    static bool transportRetries(int code);
    void toastNextFrame(const char* text);

    std::map<std::string, int> m_OrderPolls;
    // Orders the server answered as delivered, failed or cancelled: a later report of one of them (the host
    // repeating itself) must not announce it again or ask for its goods twice. Kept for the session.
    std::set<std::string> m_SettledOrders;
    // Orders whose next request waits out the delay (touches are blocked meanwhile).
    std::set<std::string> m_Waiting;
    std::vector<std::string> m_PendingToasts;
};
