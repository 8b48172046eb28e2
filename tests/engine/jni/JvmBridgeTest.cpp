// The bridge against a real JVM running the Java host class: the JVM loads
// our native library (JNI_OnLoad gives the bridge its VM), C++ calls the
// host's static methods, and the host calls back into native code.

#include "engine/base/Log.h"
#include "engine/platform/jni/JniBridge.h"
#include "natives/HostCallbacks.h"

#include "support/JavaVmEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

// The JVM handles its own SIGSEGV (null checks, safepoints); AddressSanitizer must let it.
extern "C" const char* __asan_default_options() { return "handle_segv=0:detect_leaks=0"; }

namespace {

using engine::JniBridge;

constexpr const char* kHost = "velmo/Pellumet/MainScene";

// GoogleTest needs its environments registered before the tests run, which the initialiser of this
// global does. GoogleTest owns the object and deletes it, so the pointer must not be freed here.
const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new enginetest::JavaVmEnvironment(QM_HOST_CLASS_PATH, QM_JNI_NATIVES_PATH));

class JvmBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_ = JniBridge::getEnv();
        ASSERT_NE(env_, nullptr);
        // The host keeps its state in static fields, which would otherwise carry over from the
        // test before.
        ASSERT_TRUE(JniBridge::callStaticVoid(kHost, "reset"));
        // Throws away callbacks left by an earlier test, because the tests count them exactly.
        jnitest::takeHostCallbacks();
    }

    // Few JNI functions may be called while an exception is pending, so one left behind would
    // upset the next test.
    void TearDown() override { EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending"; }

    // The returned ID does not depend on the local class reference released here. It stays valid
    // as long as the class is loaded.
    jfieldID field(const char* name, const char* signature) {
        JniBridge::LocalRef cls(env_, env_->FindClass(kHost));
        return env_->GetStaticFieldID(static_cast<jclass>(cls.get()), name, signature);
    }

    // The Java side is set and read as UTF-16 units straight through JNI, so
    // the bridge's own conversions are checked against Java's view.
    void setString(const char* name, const std::u16string& units) {
        JniBridge::LocalRef cls(env_, env_->FindClass(kHost));
        // NewString takes a length, so a NUL inside the text does not end it.
        JniBridge::LocalRef s(
            env_, env_->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size())));
        env_->SetStaticObjectField(static_cast<jclass>(cls.get()), field(name, "Ljava/lang/String;"), s.get());
    }

    std::u16string getString(const char* name) {
        JniBridge::LocalRef cls(env_, env_->FindClass(kHost));
        JniBridge::LocalRef s(
            env_, env_->GetStaticObjectField(static_cast<jclass>(cls.get()), field(name, "Ljava/lang/String;")));
        // The marker keeps a null field apart from an empty string.
        if (s.get() == nullptr) return u"<null>";
        auto js = static_cast<jstring>(s.get());
        // The region is copied into our own buffer, so there are no characters to hand back to the
        // VM.
        std::u16string units(static_cast<size_t>(env_->GetStringLength(js)), u'\0');
        env_->GetStringRegion(js, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
        return units;
    }

    void setInt(const char* name, int value) {
        JniBridge::LocalRef cls(env_, env_->FindClass(kHost));
        env_->SetStaticIntField(static_cast<jclass>(cls.get()), field(name, "I"), value);
    }

    // A failed call turns into a text that matches no expected list, so the comparison fails and
    // shows why.
    std::string calls() { return JniBridge::callStaticString(kHost, "calls").value_or("<failed>"); }

    JNIEnv* env_ = nullptr;
};

struct TextCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// The last two rows hold characters that JNI's modified UTF-8 writes differently from standard
// UTF-8. They catch a bridge that passes its bytes straight to the VM's UTF functions. The chinese
// row is 15 bytes but 5 units.
const TextCase kTexts[] = {
    {"empty", "", u""},
    {"channel", "20000001", u"20000001"},
    {"chinese", "\xE7\x99\xBB\xE5\xBD\x95\xE5\xA4\xB1\xE8\xB4\xA5\xEF\xBC\x81", u"\u767B\u5F55\u5931\u8D25\uFF01"},
    {"beyond U+FFFF", "\xF0\x9F\x98\x80 \xF0\x9D\x84\x9E", u"\U0001F600 \U0001D11E"},
    {"nul inside", std::string("id\0x", 4), std::u16string(u"id\0x", 4)},
};

TEST_F(JvmBridgeTest, TextCrossesBothWaysForEveryCodePoint) {
    for (const TextCase& t : kTexts) {
        SCOPED_TRACE(t.name);
        // Java to C++: a result of the host.
        setString("channel", t.utf16);
        EXPECT_EQ(JniBridge::callStaticString(kHost, "getChannel"), t.utf8);
        // C++ to Java: an argument, as Java holds it.
        setString("commonJniReply", u"reply " + t.utf16);
        EXPECT_EQ(JniBridge::callStaticString(kHost, "commonJni", t.utf8), "reply " + t.utf8);
        EXPECT_EQ(getString("lastCommonJniArgument"), t.utf16);
        ASSERT_TRUE(JniBridge::callStaticVoid(kHost, "Pay", t.utf8));
        EXPECT_EQ(getString("lastPayArgument"), t.utf16);
    }
}

TEST_F(JvmBridgeTest, EveryHostShapeIsCalledInOrder) {
    setInt("secondEnsure", 7);
    setInt("secondEnsureBtn", -3);
    setString("imei", u"860000000000001");
    EXPECT_EQ(JniBridge::callStaticInt(kHost, "SecondEnsure"), 7);
    // A negative number is an ordinary result, since failure is reported by an empty optional and
    // not by a reserved int.
    EXPECT_EQ(JniBridge::callStaticInt(kHost, "SecondEnsureBtn"), -3);
    EXPECT_TRUE(JniBridge::callStaticVoid(kHost, "moreGame"));
    EXPECT_EQ(JniBridge::callStaticString(kHost, "getImei"), "860000000000001");
    EXPECT_EQ(JniBridge::callStaticString(kHost, "getVersion"), "1.0.0");
    EXPECT_TRUE(JniBridge::callStaticVoid(kHost, "Login", ""));
    // An empty argument must arrive as an empty Java string; a null one would read as "<null>".
    EXPECT_EQ(getString("lastLoginArgument"), u"");
    // The host logs one line per call. The fields were set directly through JNI and leave no
    // entry, and neither do the calls to reset and calls.
    EXPECT_EQ(calls(), "SecondEnsure\nSecondEnsureBtn\nmoreGame\ngetImei\ngetVersion\nLogin\n");
}

TEST_F(JvmBridgeTest, HostAnswersReachTheNativeCallbacks) {
    // The answer number selects the callback: 1 leads to the Succeed one, which carries the text
    // field, and 2 to the Failed one, which carries empty text. The "unused" rows show that the
    // text does not leak into a failure.
    struct Case {
        const char* method;
        const char* answerField;
        int answer;
        const char* textField;
        std::u16string text;
        const char* callback;
        std::string received;
    };
    const Case cases[] = {
        {"Pay", "payAnswer", 1, "payOrderNumber", u"QM-\u5355\u53F7-\U0001F600", "PaySucceed",
         "QM-\xE5\x8D\x95\xE5\x8F\xB7-\xF0\x9F\x98\x80"},
        {"Pay", "payAnswer", 1, "payOrderNumber", u"", "PaySucceed", ""},
        {"Pay", "payAnswer", 2, "payOrderNumber", u"unused", "PayFailed", ""},
        {"Login", "loginAnswer", 1, "loginSid", u"sid-\u00E9", "LoginSucceed", "sid-\xC3\xA9"},
        {"Login", "loginAnswer", 2, "loginSid", u"unused", "LoginFailed", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " -> " + c.callback + " '" + c.received + "'");
        // Without this the answer and text set for one row would still be in place for the next.
        ASSERT_TRUE(JniBridge::callStaticVoid(kHost, "reset"));
        setInt(c.answerField, c.answer);
        setString(c.textField, c.text);
        ASSERT_TRUE(JniBridge::callStaticVoid(kHost, c.method, "{\"id\"=\"1\"}"));
        std::vector<jnitest::HostCallback> got = jnitest::takeHostCallbacks();
        // The host answers before its method returns, so the callback is already recorded here
        // without waiting. The assertion also guards the access to the first element below.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].name, c.callback);
        EXPECT_EQ(got[0].text, c.received);
    }
}

TEST_F(JvmBridgeTest, MissingClassOrMethodFailsCleanlyAndIsLogged) {
    struct Case {
        const char* cls;
        const char* method;
        const char* signature;
        const char* logged;
    };
    // The class exists in the first three rows. JNI matches the name together with the full
    // signature, so getChannel, which returns a String, is not found as ()I.
    const Case cases[] = {
        {kHost, "getNothing", "()Ljava/lang/String;", "MainScene.getNothing()Ljava/lang/String; not found"},
        {kHost, "getChannel", "()I", "MainScene.getChannel()I not found"},
        {kHost, "Pay", "()V", "MainScene.Pay()V not found"},
        {"velmo/Pellumet/Nowhere", "getChannel", "()Ljava/lang/String;", "class velmo/Pellumet/Nowhere not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // A new capture for each row keeps an earlier message from satisfying this row's check.
        engine::LogCapture log;
        EXPECT_FALSE(JniBridge::findStaticMethod(c.cls, c.method, c.signature));
        // A failed JNI lookup of a class or method leaves a Java exception pending, which the
        // bridge has to clear itself.
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_TRUE(log.contains(c.logged));
    }
    EXPECT_EQ(JniBridge::callStaticString(kHost, "getNothing"), std::nullopt);
    // The method exists but returns void, so looking it up with an int result finds nothing.
    EXPECT_EQ(JniBridge::callStaticInt(kHost, "moreGame"), std::nullopt);
    // The failures left the VM usable.
    EXPECT_EQ(JniBridge::callStaticString(kHost, "getChannel"), "10000000");
}

TEST_F(JvmBridgeTest, HostMethodThatThrowsIsAFailureWithTheExceptionCleared) {
    struct Case {
        const char* method;
        std::u16string name;
        // Wraps each call as a plain success flag, since some return an optional and others a
        // bool.
        std::function<bool()> call;
    };
    const Case cases[] = {
        {"getImei", u"getImei", [] { return JniBridge::callStaticString(kHost, "getImei").has_value(); }},
        {"commonJni", u"commonJni", [] { return JniBridge::callStaticString(kHost, "commonJni", "x").has_value(); }},
        {"SecondEnsure", u"SecondEnsure", [] { return JniBridge::callStaticInt(kHost, "SecondEnsure").has_value(); }},
        {"moreGame", u"moreGame", [] { return JniBridge::callStaticVoid(kHost, "moreGame"); }},
        {"Pay", u"Pay", [] { return JniBridge::callStaticVoid(kHost, "Pay", "order"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        engine::LogCapture log;
        // Names the host method that is to throw. Each row overwrites the name, so no reset is
        // needed in between.
        setString("throwFrom", c.name);
        EXPECT_FALSE(c.call());
        EXPECT_FALSE(env_->ExceptionCheck());
        // The message of the Java exception has to reach the log, because clearing it removes the
        // only other trace.
        EXPECT_TRUE(log.contains(std::string(c.method) + " failed on purpose"));
    }
}

TEST_F(JvmBridgeTest, ThreadUnknownToTheVmIsAttachedForItsCalls) {
    jint before = -1;
    std::optional<std::string> version;
    std::thread worker([&] {
        JNIEnv* env = nullptr;
        // GetEnv only asks for the thread's state and attaches nothing. JNI_EDETACHED therefore
        // proves that the thread had no environment before the bridge call, which must attach it
        // to succeed.
        before = enginetest::JavaVmEnvironment::vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        version = JniBridge::callStaticString(kHost, "getVersion");
    });
    // The join also makes it valid to read the two results here, as the worker writes them without
    // a lock.
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(version, "1.0.0");
}

} // namespace
