// JniFunc and the four native callbacks against a real JVM: the Java host
// class answers and calls back into this library; a host class that lacks
// methods gets the fallbacks and their log lines.

#include "Classes/Foundation/Host/JniFunc.h"
#include "Classes/Foundation/Host/QMHostCallbacks.h"
#include "Classes/Foundation/Host/QMJniHost.h"
#include "Classes/Foundation/Host/PublisherReports.h"
#include "engine/base/Log.h"
#include "engine/platform/jni/JniBridge.h"

#include "support/JavaVmEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The JVM handles its own SIGSEGV (null checks, safepoints); AddressSanitizer must let it.
extern "C" const char* __asan_default_options() { return "handle_segv=0:detect_leaks=0"; }

namespace {

using engine::JniBridge;

// Written with slashes, the form JNI's FindClass takes.
constexpr const char* kHost = "velmo/Pellumet/MainScene";

// Registering from a static initializer puts the environment in place before the test run starts;
// googletest sets it up ahead of the first test and takes ownership of the pointer.
const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new enginetest::JavaVmEnvironment(QM_HOST_CLASS_PATH, QM_HOST_NATIVES_PATH));

// Static fields of the Java host class live as long as the VM, which all tests share. Each test
// therefore starts from a reset class, the Java host and an empty report list of its own.
class JvmHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_ = JniBridge::getEnv();
        ASSERT_NE(env_, nullptr);
        ASSERT_TRUE(JniBridge::callStaticVoid(kHost, "reset"));
        JniFunc::setHost(nullptr); // the Java host
        QMHostCallbacks::setListener(&reports);
    }
    // The listener is a member of this fixture and a test may have installed a local host, so
    // neither pointer may stay behind for the next test. The last check catches a pending Java
    // exception, with which most JNI calls are not allowed.
    void TearDown() override {
        QMHostCallbacks::setListener(nullptr);
        JniFunc::setHost(nullptr);
        EXPECT_FALSE(env_->ExceptionCheck());
    }

    // The name must be that of a static String field. For any other name GetStaticFieldID returns
    // null and leaves a NoSuchFieldError pending, and the store after it would have no valid
    // field.
    void setString(const char* name, const std::string& utf8) {
        JniBridge::LocalRef cls(env_, env_->FindClass(kHost));
        jfieldID field = env_->GetStaticFieldID(static_cast<jclass>(cls.get()), name, "Ljava/lang/String;");
        JniBridge::LocalRef s(env_, JniBridge::newJavaString(env_, utf8));
        env_->SetStaticObjectField(static_cast<jclass>(cls.get()), field, s.get());
    }
    void setInt(const char* name, int value) {
        JniBridge::LocalRef cls(env_, env_->FindClass(kHost));
        env_->SetStaticIntField(static_cast<jclass>(cls.get()),
                                env_->GetStaticFieldID(static_cast<jclass>(cls.get()), name, "I"), value);
    }
    // A Java null comes back as "<null>", which keeps a field that holds no string apart from one
    // that holds an empty string.
    std::string getString(const char* name) {
        JniBridge::LocalRef cls(env_, env_->FindClass(kHost));
        jfieldID field = env_->GetStaticFieldID(static_cast<jclass>(cls.get()), name, "Ljava/lang/String;");
        JniBridge::LocalRef s(env_, env_->GetStaticObjectField(static_cast<jclass>(cls.get()), field));
        return s.get() ? JniBridge::toUtf8(env_, static_cast<jstring>(s.get())) : "<null>";
    }

    JNIEnv* env_ = nullptr;
    hosttest::PublisherReports reports;
};

TEST_F(JvmHostTest, TheJavaHostAnswersEveryCall) {
    setString("imei", "860000000000001");
    setString("imsi", "460");
    setString("iccid", "8986");
    setString("channel", "20000001");
    setString("baseInfo", "info");
    // One character of three UTF-8 bytes, which shows that text outside ASCII survives the way
    // back from Java.
    setString("commonJniReply", "\xE5\x9B\x9E");
    setInt("secondEnsure", 4);
    setInt("secondEnsureBtn", 9);
    engine::LogCapture log;
    EXPECT_EQ(JniFunc::getImei(), "860000000000001");
    EXPECT_EQ(JniFunc::getImsi(), "460");
    EXPECT_EQ(JniFunc::getIccid(), "8986");
    // The test sets no version, so this value comes from the Java class itself.
    EXPECT_EQ(JniFunc::getVersion(), "1.0.0");
    EXPECT_EQ(JniFunc::getChannel(), JniFunc::CHANNEL_ORVO_SDK);
    EXPECT_EQ(JniFunc::getBaseInfo(), "info");
    EXPECT_EQ(JniFunc::commonJni("q"), "\xE5\x9B\x9E");
    EXPECT_EQ(JniFunc::SecondEnsure(), 4);
    EXPECT_EQ(JniFunc::SecondEnsureBtn(), 9);
    JniFunc::moreGame();
    const std::string order = R"({"id"="100001","orderId"="QM1","price"="6.50"})";
    JniFunc::Pay(order);
    JniFunc::Login("");
    EXPECT_EQ(getString("lastPayArgument"), order);
    // An argument that arrived as a Java null would read "<null>" here, so this proves that an
    // empty string was passed on as an empty string.
    EXPECT_EQ(getString("lastLoginArgument"), "");
    EXPECT_EQ(log.count("method is not exist"), 0u);
}

// Each case sets the answer the Java class will give, makes the call and compares the reports at
// once. There is no wait, so the callback has to arrive before Pay or Login returns.
TEST_F(JvmHostTest, TheHostsAnswersReachThePublisherFlowsThroughTheNativeCallbacks) {
    struct Case {
        const char* name;
        const char* answerField;
        int answer;
        const char* textField;
        std::string text;
        std::function<void()> call;
        std::vector<std::string> seen;
    };
    // Answer 1 leads to the success report and 2 to the failure report, whose text "unread" must
    // not turn up. The order number ends in a four-byte UTF-8 character, which JNI's modified
    // UTF-8 would write as a surrogate pair of six bytes, so a plain copy of those bytes would not
    // match.
    const Case cases[] = {
        {"paid",
         "payAnswer",
         1,
         "payOrderNumber",
         "QM-\xE5\x8D\x95-\xF0\x9F\x98\x80",
         [] { JniFunc::Pay("o"); },
         {"paySucceed QM-\xE5\x8D\x95-\xF0\x9F\x98\x80"}},
        {"paid, empty order number", "payAnswer", 1, "payOrderNumber", "", [] { JniFunc::Pay("o"); }, {"paySucceed "}},
        {"payment failed", "payAnswer", 2, "payOrderNumber", "unread", [] { JniFunc::Pay("o"); }, {"payFailed"}},
        {"logged in",
         "loginAnswer",
         1,
         "loginSid",
         "sid.1.abc",
         [] { JniFunc::Login(""); },
         {"loginSucceed sid.1.abc"}},
        {"login failed", "loginAnswer", 2, "loginSid", "unread", [] { JniFunc::Login(""); }, {"loginFailed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, an answer or text set by the case before would still be in the Java
        // class.
        ASSERT_TRUE(JniBridge::callStaticVoid(kHost, "reset"));
        reports.seen.clear();
        setInt(c.answerField, c.answer);
        setString(c.textField, c.text);
        c.call();
        EXPECT_EQ(reports.seen, c.seen);
    }
}

TEST_F(JvmHostTest, AHostClassWithoutTheMethodsGivesTheFallbacks) {
    // The library gets a pointer to this local object, so it has to outlive the calls below.
    QMJniHost bare("velmo/Pellumet/BareScene");
    JniFunc::setHost(&bare);
    struct Case {
        const char* method;
        std::function<std::string()> call;
        std::string result;
        bool logged;
    };
    // The fallbacks differ: SecondEnsure gives 1 and SecondEnsureBtn gives 0. Pay, Login and
    // moreGame have no result, so their lambdas return an empty string to fit the table and the
    // log count does the testing. For commonJni and getBaseInfo an empty result without a log line
    // is expected.
    const Case cases[] = {
        {"getVersion", [] { return JniFunc::getVersion(); }, "0.9.0", false},
        {"getChannel", [] { return JniFunc::getChannel(); }, "", true}, // there, with another signature
        {"getImei", [] { return JniFunc::getImei(); }, "", true},
        {"Pay",
         [] {
             JniFunc::Pay("order");
             return std::string();
         },
         "", true},
        {"Login",
         [] {
             JniFunc::Login("");
             return std::string();
         },
         "", true},
        {"moreGame",
         [] {
             JniFunc::moreGame();
             return std::string();
         },
         "", true},
        {"SecondEnsure", [] { return std::to_string(JniFunc::SecondEnsure()); }, "1", true},
        {"SecondEnsureBtn", [] { return std::to_string(JniFunc::SecondEnsureBtn()); }, "0", true},
        {"commonJni", [] { return JniFunc::commonJni("x"); }, "", false},
        {"getBaseInfo", [] { return JniFunc::getBaseInfo(); }, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // A new capture for each case keeps the counts apart, so exactly one line can be asked
        // for.
        engine::LogCapture log;
        EXPECT_EQ(c.call(), c.result);
        EXPECT_EQ(log.count(std::string(c.method) + " method is not exist"), c.logged ? 1u : 0u);
        // A failed JNI method lookup leaves a NoSuchMethodError pending, which has to be cleared
        // before the next call.
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    EXPECT_TRUE(reports.seen.empty());
}

// A method that exists but throws gives the same fallback value as a missing one, yet a different
// log line, so the two causes can be told apart.
TEST_F(JvmHostTest, AHostMethodThatThrowsGivesTheFallbackWithoutTheMissingLine) {
    struct Case {
        const char* method;
        std::function<std::string()> call;
        std::string fallback;
    };
    const Case cases[] = {
        {"getChannel", [] { return JniFunc::getChannel(); }, ""},
        {"SecondEnsure", [] { return std::to_string(JniFunc::SecondEnsure()); }, "1"},
        {"Pay",
         [] {
             JniFunc::Pay("order");
             return std::string();
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Names the one method that is to throw; the next case overwrites it, so just one method
        // throws at a time.
        setString("throwFrom", c.method);
        engine::LogCapture log;
        EXPECT_EQ(c.call(), c.fallback);
        EXPECT_EQ(log.count("method is not exist"), 0u);
        EXPECT_EQ(log.count(std::string("host method ") + c.method + " failed with a Java exception"), 1u);
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    setString("throwFrom", "");
    EXPECT_EQ(JniFunc::getVersion(), "1.0.0") << "the VM stays usable";
}

} // namespace
