#pragma once
// The game's calls into its host, each named as the host's method.
//
//   if (JniFunc::getChannel() == JniFunc::CHANNEL_ORVO_SDK) ...
//   JniFunc::Pay(orderText);
//
// They never fail loudly: when the host lacks the method the call answers its
// fixed fallback (empty text, 0 or 1) and writes "<name> method is not exist"
// to the engine log (commonJni and getBaseInfo stay silent). A method that
// fails inside the host also answers the fallback; the host logs that.
//
// The host is the Java activity by default; the desktop host and tests install
// their own with setHost.
//
// Main thread only.

#include <string>

class QMHost;

class JniFunc {
public:
    // Channels the game knows (getChannel).
    static constexpr const char* CHANNEL_OWN = "10000000";
    static constexpr const char* CHANNEL_OWN_ALT = "41040663";
    static constexpr const char* CHANNEL_ORVO_SDK = "20000001";

    JniFunc() = default;
    ~JniFunc() = default;

    // Not owned; null goes back to the Java host.
    static void setHost(QMHost* host);
    static QMHost* host();

    static void Pay(const std::string& order);
    static void Login(const std::string& text);
    static void moreGame();
    static std::string getImei();
    static std::string getImsi();
    static std::string getIccid();
    static std::string getVersion();
    static std::string getChannel();
    static std::string commonJni(const std::string& text);
    static std::string getBaseInfo();
    // 1 when the host lacks it.
    static int SecondEnsure();
    // 0 when the host lacks it.
    static int SecondEnsureBtn();
};
