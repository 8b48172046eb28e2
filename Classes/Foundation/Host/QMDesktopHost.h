#pragma once
// The host on Linux, in place of the phone's Java activity. It answers the
// device and channel strings from the device settings (engine::DeviceInfo)
// and plays the publisher:
//  - Login asks the development publisher's login service for a sid of the
//    configured account (GET base address + kIssueSidPath + "?account=..."),
//    then reports LoginSucceed with it, or LoginFailed when none comes;
//  - Pay takes the order number out of the order text (the own channels'
//    `{"id"="..","orderId"="..","price"=".."}` or the publisher's JSON) and
//    reports PaySucceed with it; the game server's publisher then delivers the
//    order when the game asks about it. Text without an order number is a
//    PayFailed.
// Reports always arrive on a later frame, through the director's task queue,
// as a phone's would. A test may make either answer a failure or none at all.
//
// The base address (the game server's, where the publisher endpoints live)
// comes from a provider that the program installs, usually the transport's.
//
// Main thread only.

#include "Classes/Foundation/Host/QMHost.h"

#include <functional>
#include <string>

class QMDesktopHost : public QMHost {
public:
    static constexpr const char* kIssueSidPath = "API/Login/Orvo/DevIssueSid.aspx";

    enum class Answer { Succeed, Fail, None };

    QMDesktopHost();

    void setBaseAddressProvider(std::function<std::string()> provider) { baseAddress_ = std::move(provider); }
    // The publisher account the stand-in login signs in; letters, digits, "_"
    // and "-". By default "desktop_" followed by the device id's usable characters.
    void setPublisherAccount(std::string account) { account_ = std::move(account); }
    std::string publisherAccount() const;
    void setLoginAnswer(Answer answer) { loginAnswer_ = answer; }
    void setPayAnswer(Answer answer) { payAnswer_ = answer; }

    // What the game handed over last (empty before the first call).
    const std::string& lastPayText() const { return lastPayText_; }
    int payCalls() const { return payCalls_; }
    int loginCalls() const { return loginCalls_; }

    // The order number in an order text, or empty.
    static std::string orderNumberOf(const std::string& orderText);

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
    std::function<std::string()> baseAddress_;
    std::string account_;
    Answer loginAnswer_ = Answer::Succeed;
    Answer payAnswer_ = Answer::Succeed;
    std::string lastPayText_;
    int payCalls_ = 0;
    int loginCalls_ = 0;
};
