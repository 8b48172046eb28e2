// The desktop host: device strings from the device settings, and the stand-in
// publisher's payment answers, which arrive on a later frame.

#include "support/ProcessState.h"
#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Host/QMDesktopHost.h"
#include "Classes/Foundation/Host/QMHostCallbacks.h"
#include "PublisherReports.h"
#include "engine/app/Director.h"
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// JniFunc and QMHostCallbacks are given the addresses of this fixture's members. TearDown
// therefore takes both back before the members are destroyed, or the next call would reach a dead
// host or listener.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::resetProcessState();
        JniFunc::setHost(&host);
        QMHostCallbacks::setListener(&reports);
    }
    void TearDown() override {
        QMHostCallbacks::setListener(nullptr);
        JniFunc::setHost(nullptr);
        enginetest::resetProcessState();
    }

    QMDesktopHost host;
    hosttest::PublisherReports reports;
};

TEST_F(DesktopHostTest, DeviceAndChannelStringsComeFromTheDeviceSettings) {
    // Loaded inside the test, after SetUp has reset the process state. The ASSERT ends the test if
    // the text is refused, since the checks below would mean nothing then.
    ASSERT_TRUE(engine::DeviceInfo::getInstance()->loadSettingsText(
        "deviceId=dev-1\nsubscriberId=sub-2\nsimId=sim-3\nversion=2.0.1\nchannel=20000001\n"));
    EXPECT_EQ(JniFunc::getImei(), "dev-1");
    EXPECT_EQ(JniFunc::getImsi(), "sub-2");
    EXPECT_EQ(JniFunc::getIccid(), "sim-3");
    EXPECT_EQ(JniFunc::getVersion(), "2.0.1");
    EXPECT_EQ(JniFunc::getChannel(), JniFunc::CHANNEL_ORVO_SDK);
    // These two answers are the desktop host's own; nothing in the settings text names them.
    EXPECT_EQ(JniFunc::SecondEnsure(), 1);
    EXPECT_EQ(JniFunc::SecondEnsureBtn(), 0);
    // The account is built from the device id: dev-1 gives desktop_dev-1.
    EXPECT_EQ(host.publisherAccount(), "desktop_dev-1");
}

// Accepts both "key"="value" and "key":"value". The value must be quoted and closed: a bare 7 or a
// missing end quote gives an empty string, as does a text without the key. No fixture is needed,
// as the function is called on the class itself.
TEST(DesktopHostOrderText, TheOrderNumberIsFoundInBothForms) {
    struct Case {
        const char* text;
        const char* orderId;
    };
    const Case cases[] = {
        {R"({"id"="100001","orderId"="QM_1-a","price"="6.50"})", "QM_1-a"},
        {R"({"amount":"6.50","orderId":"QM2","accountId":"a","signType":"MD5","sign":"s"})", "QM2"},
        {R"({"amount":"6.50","orderId":7})", ""},
        {R"({"id"="1","price"="6.00"})", ""},
        {R"({"id"="1","orderId"="unterminated)", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QMDesktopHost::orderNumberOf(c.text), c.orderId);
    }
}

TEST_F(DesktopHostTest, PaymentsAreAnsweredOnALaterFrame) {
    struct Case {
        QMDesktopHost::Answer answer;
        const char* text;
        std::vector<std::string> reports;
    };
    // A success needs an order number to report, so the second row ends in payFailed although the
    // answer is set to Succeed. With None the list must stay empty even after the frame has
    // passed.
    const Case cases[] = {
        {QMDesktopHost::Answer::Succeed, R"({"id"="1","orderId"="QM9","price"="6.00"})", {"paySucceed QM9"}},
        {QMDesktopHost::Answer::Succeed, R"({"id"="1","price"="6.00"})", {"payFailed"}},
        {QMDesktopHost::Answer::Fail, R"({"id"="1","orderId"="QM9","price"="6.00"})", {"payFailed"}},
        {QMDesktopHost::Answer::None, R"({"id"="1","orderId"="QM9","price"="6.00"})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Host and listener serve all four rows, so the reports of the row before have to go
        // first. The answer is set before Pay, which is the call that uses it.
        reports.seen.clear();
        host.setPayAnswer(c.answer);
        JniFunc::Pay(c.text);
        EXPECT_TRUE(reports.seen.empty()) << "a host answers after the call returns";
        // One frame is enough to deliver the answer; before it, the list has to be empty.
        engine::Director::getInstance()->stepFrames(1);
        EXPECT_EQ(reports.seen, c.reports);
        // The text is kept whatever the answer, also when no report follows.
        EXPECT_EQ(host.lastPayText(), c.text);
    }
}

TEST_F(DesktopHostTest, ALoginWithoutAServerAddressFails) {
    JniFunc::Login("");
    // The login answer waits for the next frame too, so without this step the list would still be
    // empty.
    engine::Director::getInstance()->stepFrames(1);
    EXPECT_EQ(reports.seen, std::vector<std::string>{"loginFailed"});
}

} // namespace
