/*
 * Plays the publisher on the desktop and answers the device questions from engine::DeviceInfo. Pay
 * and Login return Answered at once whatever the outcome; the outcome itself travels separately
 * through QMHostCallbacks, either posted to the director's task queue or sent from the HTTP
 * callback. The configured answers decide which report follows, if one follows at all.
 */
#include "Classes/Foundation/Host/QMDesktopHost.h"

#include "Classes/Foundation/Codec/UrlCodec.h"
#include "Classes/Foundation/Host/QMHostCallbacks.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/DeviceInfo.h"

#include <rapidjson/document.h>

namespace {

// Posting lets Pay or Login return to the game before the listener hears the result.
void later(std::function<void()> report) { engine::Director::getInstance()->getTaskQueue()->post(std::move(report)); }

// Spelled-out ranges do not depend on the locale and accept negative char values, unlike isalnum.
bool isAccountChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

QMDesktopHost::QMDesktopHost() = default;

std::string QMDesktopHost::publisherAccount() const {
    if (!account_.empty()) return account_;
    std::string account = "desktop_";
    for (char c : engine::DeviceInfo::getInstance()->getDeviceId()) {
        // The limit of 64 includes the eight characters of "desktop_", so at most 56 come from the
        // device id. An id of "ab:c1" gives "desktop_abc1".
        if (isAccountChar(c) && account.size() < 64) account += c;
    }
    return account;
}

std::string QMDesktopHost::orderNumberOf(const std::string& orderText) {
    rapidjson::Document json;
    json.Parse(orderText.c_str(), orderText.size());
    if (!json.HasParseError()) {
        if (json.IsObject() && json.HasMember("orderId") && json["orderId"].IsString()) {
            return json["orderId"].GetString();
        }
        // Text that parses as JSON but has no string orderId ends here; the search below is only
        // for text that is not JSON.
        return {};
    }
    // The own channels' form: "orderId"="<number>", key and value joined by '='.
    static const std::string key = "\"orderId\"=\"";
    // In "orderId"="A12" the search stops at the key's first quote, from lands on A and end on the
    // closing quote, giving A12. Without a closing quote the result is empty.
    const size_t start = orderText.find(key);
    if (start == std::string::npos) return {};
    const size_t from = start + key.size();
    const size_t end = orderText.find('"', from);
    return end == std::string::npos ? std::string() : orderText.substr(from, end - from);
}

HostCallStatus QMDesktopHost::Pay(const std::string& order) {
    ++payCalls_;
    lastPayText_ = order;
    // The call is already counted and its text kept, but no report follows.
    if (payAnswer_ == Answer::None) return HostCallStatus::Answered;
    const std::string orderId = orderNumberOf(order);
    if (payAnswer_ == Answer::Fail || orderId.empty()) {
        if (orderId.empty()) engine::logWarning("desktop publisher: no order number in the order text");
        later([] { QMHostCallbacks::payFailed(); });
    } else {
        // The number is captured by copy because the task runs after this call's locals are gone.
        later([orderId] { QMHostCallbacks::paySucceed(orderId); });
    }
    return HostCallStatus::Answered;
}

HostCallStatus QMDesktopHost::Login(const std::string&) {
    ++loginCalls_;
    if (loginAnswer_ == Answer::None) return HostCallStatus::Answered;
    // An unset provider reads as an empty address and so ends in LoginFailed.
    const std::string base = baseAddress_ ? baseAddress_() : std::string();
    if (loginAnswer_ == Answer::Fail || base.empty()) {
        if (base.empty()) engine::logWarning("desktop publisher: no server address for the login service");
        later([] { QMHostCallbacks::loginFailed(); });
        return HostCallStatus::Answered;
    }
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Get;
    // kIssueSidPath has no leading slash, so the base address must end with one.
    request.url = base + kIssueSidPath + "?account=" + UrlEncode(publisherAccount());
    request.callback = [](engine::HttpClient&, const engine::HttpResponse& response) {
        // The sid is a credential: never logged.
        if (response.succeeded && !response.body.empty()) {
            QMHostCallbacks::loginSucceed(response.body);
        } else {
            engine::logWarning("desktop publisher: the login service answered no sid (status %ld)",
                               response.statusCode);
            QMHostCallbacks::loginFailed();
        }
    };
    // A request that send refuses still has to end the login, so the failure is reported from
    // here.
    if (!engine::HttpClient::getInstance()->send(std::move(request))) {
        later([] { QMHostCallbacks::loginFailed(); });
    }
    return HostCallStatus::Answered;
}

HostCallStatus QMDesktopHost::moreGame() {
    engine::log("desktop host: the more-games page is not shown on this host");
    return HostCallStatus::Answered;
}

HostAnswer<std::string> QMDesktopHost::getImei() {
    return HostAnswer<std::string>::answered(engine::DeviceInfo::getInstance()->getDeviceId());
}
HostAnswer<std::string> QMDesktopHost::getImsi() {
    return HostAnswer<std::string>::answered(engine::DeviceInfo::getInstance()->getSubscriberId());
}
HostAnswer<std::string> QMDesktopHost::getIccid() {
    return HostAnswer<std::string>::answered(engine::DeviceInfo::getInstance()->getSimId());
}
HostAnswer<std::string> QMDesktopHost::getVersion() {
    return HostAnswer<std::string>::answered(engine::DeviceInfo::getInstance()->getVersion());
}
HostAnswer<std::string> QMDesktopHost::getChannel() {
    return HostAnswer<std::string>::answered(engine::DeviceInfo::getInstance()->getChannel());
}
// Answered with empty text, not Missing, so the host counts as having the method.
HostAnswer<std::string> QMDesktopHost::commonJni(const std::string&) { return HostAnswer<std::string>::answered({}); }
HostAnswer<std::string> QMDesktopHost::getBaseInfo() { return HostAnswer<std::string>::answered({}); }
HostAnswer<int> QMDesktopHost::SecondEnsure() { return HostAnswer<int>::answered(1); }
HostAnswer<int> QMDesktopHost::SecondEnsureBtn() { return HostAnswer<int>::answered(0); }
