// JniFunc's answers and log lines for a host that answers, lacks the method,
// or fails inside it; the host callbacks' hand-over to the publisher flows.

#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Host/QMHostCallbacks.h"
#include "PublisherReports.h"
#include "RecordingHost.h"
#include "engine/base/Log.h"
#include "engine/platform/jni/JniBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using hosttest::RecordingHost;

// One row of the table below: how to call a JniFunc method and what to expect from it for each
// host status.
struct Method {
    const char* name;
    // The call, its result written as text ("" for the void calls).
    std::function<std::string()> call;
    std::string answered; // what the recording host's defaults give
    // Expected both when the method is missing and when it fails.
    std::string fallback;
    bool logsWhenMissing;
};

// Three kinds of rows. The void calls return an empty text, so for them only the host call and the
// log count. commonJni and getBaseInfo fall back without a log line. SecondEnsure and
// SecondEnsureBtn fall back to 1 and 0, while the host answers 7 and 5, so a fallback cannot pass
// for an answer.
const std::vector<Method>& methods() {
    static const std::vector<Method> table = {
        {"Pay",
         [] {
             JniFunc::Pay("{\"id\"=\"1\"}");
             return std::string();
         },
         "", "", true},
        {"Login",
         [] {
             JniFunc::Login("");
             return std::string();
         },
         "", "", true},
        {"moreGame",
         [] {
             JniFunc::moreGame();
             return std::string();
         },
         "", "", true},
        {"getImei", [] { return JniFunc::getImei(); }, "860000000000001", "", true},
        {"getImsi", [] { return JniFunc::getImsi(); }, "460001234567890", "", true},
        {"getIccid", [] { return JniFunc::getIccid(); }, "89860000000000000001", "", true},
        {"getVersion", [] { return JniFunc::getVersion(); }, "1.2.3", "", true},
        {"getChannel", [] { return JniFunc::getChannel(); }, "10000000", "", true},
        {"commonJni", [] { return JniFunc::commonJni("q"); }, "common", "", false},
        {"getBaseInfo", [] { return JniFunc::getBaseInfo(); }, "base", "", false},
        {"SecondEnsure", [] { return std::to_string(JniFunc::SecondEnsure()); }, "7", "1", true},
        {"SecondEnsureBtn", [] { return std::to_string(JniFunc::SecondEnsureBtn()); }, "5", "0", true},
    };
    return table;
}

// JniFunc gets the address of the host member, so TearDown has to take it back before the fixture
// is destroyed.
class JniFuncTest : public ::testing::Test {
protected:
    void SetUp() override { JniFunc::setHost(&host); }
    void TearDown() override { JniFunc::setHost(nullptr); }

    RecordingHost host;
};

// Runs 12 methods with 3 statuses each, 36 combinations, and SCOPED_TRACE names the one that
// failed.
TEST_F(JniFuncTest, EveryMethodAnswersFallsBackOrLogsAsItsRowSays) {
    const HostCallStatus statuses[] = {HostCallStatus::Answered, HostCallStatus::Missing, HostCallStatus::Failed};
    for (const Method& m : methods()) {
        for (HostCallStatus s : statuses) {
            SCOPED_TRACE(std::string(m.name) + " status " + std::to_string(static_cast<int>(s)));
            // Replaces the whole map, so no status from the round before is left, and the call
            // list is emptied for the same reason.
            host.status = {{m.name, s}};
            host.calls.clear();
            engine::LogCapture log;
            // The recording host hands its value back even when it reports the
            // method missing or failed: JniFunc must not use it.
            EXPECT_EQ(m.call(), s == HostCallStatus::Answered ? m.answered : m.fallback);
            // Exactly one call under the expected name: JniFunc does not try again after a failure
            // and does not ask for another method instead.
            EXPECT_EQ(host.calls, std::vector<std::string>{m.name});
            const std::string line = std::string(m.name) + " method is not exist";
            // Only a missing method is reported with this line. One that fails inside the host
            // gives the same fallback but must not be called missing.
            const bool logged = s == HostCallStatus::Missing && m.logsWhenMissing;
            EXPECT_EQ(log.count(line), logged ? 1u : 0u);
        }
    }
}

TEST_F(JniFuncTest, TextArgumentsReachTheHostUnchanged) {
    // Holds equals signs in place of colons and a three-byte UTF-8 character, so parsing,
    // rewriting or converting the text on its way would show up in the comparison.
    const std::string order = "{\"id\"=\"100001\",\"orderId\"=\"QM-\xE5\x8D\x95\",\"price\"=\"6.50\"}";
    JniFunc::Pay(order);
    JniFunc::Login("");
    EXPECT_EQ(host.pays, std::vector<std::string>{order});
    // An empty login text is still a call and must reach the host as one entry.
    EXPECT_EQ(host.logins, std::vector<std::string>{""});
}

TEST(JniFuncWithoutJavaVm, TheJavaHostReadsAsMissingOncePerCall) {
    // The test rests on there being no Java VM in this process; with one, the calls below could
    // find their methods.
    ASSERT_EQ(engine::JniBridge::getJavaVM(), nullptr);
    // Taking the test host away leaves JniFunc with its Java host, which finds no VM and so
    // reports the methods as missing.
    JniFunc::setHost(nullptr);
    engine::LogCapture log;
    EXPECT_EQ(JniFunc::getChannel(), "");
    EXPECT_EQ(JniFunc::getChannel(), "");
    EXPECT_EQ(JniFunc::SecondEnsure(), 1);
    EXPECT_EQ(JniFunc::SecondEnsureBtn(), 0);
    JniFunc::Pay("x");
    // Two calls give two lines: the missing method is not remembered and the message is not held
    // back the second time.
    EXPECT_EQ(log.count("getChannel method is not exist"), 2u);
    // The word after the name keeps this from also counting the SecondEnsureBtn line, which begins
    // with the same letters.
    EXPECT_EQ(log.count("SecondEnsure method is not exist"), 1u);
    EXPECT_EQ(log.count("SecondEnsureBtn method is not exist"), 1u);
    EXPECT_EQ(log.count("Pay method is not exist"), 1u);
}

TEST(HostCallbacks, ReachTheListenerAndAreDroppedWithALogLineWithoutOne) {
    hosttest::PublisherReports listener;
    QMHostCallbacks::setListener(&listener);
    // An empty order number is passed on like any other, which is why the first entry below ends
    // in a space.
    QMHostCallbacks::paySucceed("");
    QMHostCallbacks::paySucceed("QM1");
    QMHostCallbacks::payFailed();
    QMHostCallbacks::loginSucceed("sid");
    QMHostCallbacks::loginFailed();
    EXPECT_EQ(
        listener.seen,
        (std::vector<std::string>{"paySucceed ", "paySucceed QM1", "payFailed", "loginSucceed sid", "loginFailed"}));

    // From here on callbacks have nowhere to go. Each of the two below adds a log line, and the
    // listener keeps its five entries because nothing is stored for later. This also takes back
    // the address of the local listener before it goes out of scope.
    QMHostCallbacks::setListener(nullptr);
    engine::LogCapture log;
    QMHostCallbacks::paySucceed("QM2");
    QMHostCallbacks::loginFailed();
    EXPECT_EQ(log.count("no publisher flow listening"), 2u);
    EXPECT_EQ(listener.seen.size(), 5u);
}

} // namespace
