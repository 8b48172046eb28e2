/*
 * Forwards each static call to the host in force and reduces its answer to a plain value. A call
 * picks its host through host(), runs the method there and passes the status through answered(),
 * which settles both the logging and whether the host's value or the fallback is returned. The
 * installed host is the only state the calls share.
 */
#include "Classes/Foundation/Host/JniFunc.h"

#include "Classes/Foundation/Host/QMJniHost.h"
#include "engine/base/Log.h"

namespace {

// Null, the starting value, stands for the Java host.
QMHost*& installed() {
    static QMHost* host = nullptr;
    return host;
}

void reportMissing(const char* method) { engine::log("%s method is not exist", method); }

// Whether the host has the method: a missing one is logged when `logged`.
bool answered(HostCallStatus status, const char* method, bool logged = true) {
    if (status == HostCallStatus::Missing && logged) reportMissing(method);
    return status == HostCallStatus::Answered;
}

// Missing and Failed both end in the fallback, but only Missing can log a line here.
template <class T>
T valueOr(const HostAnswer<T>& answer, const char* method, T fallback, bool logged = true) {
    return answered(answer.status, method, logged) ? answer.value : fallback;
}

} // namespace

void JniFunc::setHost(QMHost* host) { installed() = host; }

// The Java host is built on the first call that finds none installed, then kept.
QMHost* JniFunc::host() {
    if (installed()) return installed();
    static QMJniHost javaHost;
    return &javaHost;
}

void JniFunc::Pay(const std::string& order) { answered(host()->Pay(order), "Pay"); }
void JniFunc::Login(const std::string& text) { answered(host()->Login(text), "Login"); }
void JniFunc::moreGame() { answered(host()->moreGame(), "moreGame"); }
std::string JniFunc::getImei() { return valueOr(host()->getImei(), "getImei", std::string()); }
std::string JniFunc::getImsi() { return valueOr(host()->getImsi(), "getImsi", std::string()); }
std::string JniFunc::getIccid() { return valueOr(host()->getIccid(), "getIccid", std::string()); }
std::string JniFunc::getVersion() { return valueOr(host()->getVersion(), "getVersion", std::string()); }
std::string JniFunc::getChannel() { return valueOr(host()->getChannel(), "getChannel", std::string()); }
std::string JniFunc::commonJni(const std::string& text) {
    return valueOr(host()->commonJni(text), "commonJni", std::string(), false);
}
std::string JniFunc::getBaseInfo() { return valueOr(host()->getBaseInfo(), "getBaseInfo", std::string(), false); }
// The fallbacks differ: 1 here, 0 for the button.
int JniFunc::SecondEnsure() { return valueOr(host()->SecondEnsure(), "SecondEnsure", 1); }
int JniFunc::SecondEnsureBtn() { return valueOr(host()->SecondEnsureBtn(), "SecondEnsureBtn", 0); }
