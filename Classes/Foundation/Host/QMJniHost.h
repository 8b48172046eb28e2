#pragma once
// The Java host class reached through the engine's JNI bridge: each call looks
// the static method up by name and signature on the calling thread (nothing is
// cached) and deletes the local references it made. Without a Java VM every
// method reads as missing.

#include "Classes/Foundation/Host/QMHost.h"

class QMJniHost : public QMHost {
public:
    static constexpr const char* kHostClass = "velmo/Pellumet/MainScene";

    // The class whose static methods answer; tests name a class of their own.
    explicit QMJniHost(std::string className = kHostClass);

    HostCallStatus Pay(const std::string& order) override;
    HostCallStatus Login(const std::string& text) override;
    HostCallStatus moreGame() override;
    HostAnswer<std::string> getImei() override;
    HostAnswer<std::string> getImsi() override;
    HostAnswer<std::string> getIccid() override;
    HostAnswer<std::string> getVersion() override;
    HostAnswer<std::string> getChannel() override;
    HostAnswer<std::string> commonJni(const std::string& text) override;
    HostAnswer<std::string> getBaseInfo() override;
    HostAnswer<int> SecondEnsure() override;
    HostAnswer<int> SecondEnsureBtn() override;

private:
    HostCallStatus callVoid(const char* method, const std::string* arg);
    HostAnswer<std::string> callString(const char* method, const std::string* arg);
    HostAnswer<int> callInt(const char* method);

    std::string className_;
};
