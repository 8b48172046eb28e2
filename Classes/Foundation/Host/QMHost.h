#pragma once
// What the game asks of the program that hosts it: device and channel strings,
// the publisher's login and payment, the more-games page. On a phone the Java
// activity answers (QMJniHost); on Linux the desktop host does (QMDesktopHost);
// tests plug in a recorder. JniFunc is the only caller.
//
// Every answer says whether the host has the method at all, so that JniFunc
// can give its fixed fallback and log line for a missing one, and whether the
// call failed inside the host (logged by the host; JniFunc gives the fallback
// without the "not exist" line).
//
// The host reports a login's or a payment's end through QMHostCallbacks, on
// the main thread.
//
// Main thread only.

#include <string>

enum class HostCallStatus {
    Answered,
    Missing, // the host has no such method
    Failed, // the method exists and failed (a Java exception)
};

template <class T>
struct HostAnswer {
    HostCallStatus status = HostCallStatus::Missing;
    T value{};

    static HostAnswer answered(T v) { return {HostCallStatus::Answered, std::move(v)}; }
    static HostAnswer missing() { return {HostCallStatus::Missing, T{}}; }
    static HostAnswer failed() { return {HostCallStatus::Failed, T{}}; }
};

class QMHost {
public:
    virtual ~QMHost() = default;

    // The order text or the signed payment parameters.
    virtual HostCallStatus Pay(const std::string& order) = 0;
    virtual HostCallStatus Login(const std::string& text) = 0;
    virtual HostCallStatus moreGame() = 0;

    virtual HostAnswer<std::string> getImei() = 0;
    virtual HostAnswer<std::string> getImsi() = 0;
    virtual HostAnswer<std::string> getIccid() = 0;
    virtual HostAnswer<std::string> getVersion() = 0;
    virtual HostAnswer<std::string> getChannel() = 0;
    virtual HostAnswer<std::string> commonJni(const std::string& text) = 0;
    virtual HostAnswer<std::string> getBaseInfo() = 0;
    virtual HostAnswer<int> SecondEnsure() = 0;
    virtual HostAnswer<int> SecondEnsureBtn() = 0;
};
