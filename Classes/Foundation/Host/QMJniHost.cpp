/*
 * Calls static methods of one Java class and turns each outcome into a host status. The public
 * methods only choose a name and one of three helpers, split by return type; the helper finds the
 * method, calls it, then checks for a Java exception before using the result. A failed lookup
 * becomes Missing, an exception Failed.
 */
#include "Classes/Foundation/Host/QMJniHost.h"

#include "engine/base/Log.h"
#include "engine/platform/jni/JniBridge.h"

#include <utility>

using engine::JniBridge;

namespace {

constexpr const char* kVoidNoArg = "()V";
constexpr const char* kVoidText = "(Ljava/lang/String;)V";
constexpr const char* kTextNoArg = "()Ljava/lang/String;";
constexpr const char* kTextText = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* kInt = "()I";

// A Java exception from the host's method: the call failed, the exception is
// cleared so the next call starts clean.
bool threw(JNIEnv* env, const char* method) {
    // JNI allows very few calls while an exception is pending, so this has to run right after each
    // Java call.
    if (!JniBridge::clearException(env, method)) return false;
    engine::logWarning("host method %s failed with a Java exception", method);
    return true;
}

} // namespace

QMJniHost::QMJniHost(std::string className) : className_(std::move(className)) {}

// A null arg selects the signature without parameters. An empty string is still an argument, so
// Login("") calls the one-text method.
HostCallStatus QMJniHost::callVoid(const char* method, const std::string* arg) {
    JniBridge::StaticMethod m = JniBridge::findStaticMethod(className_.c_str(), method, arg ? kVoidText : kVoidNoArg);
    if (!m) return HostCallStatus::Missing;
    JNIEnv* env = m.env();
    if (arg) {
        // The Java string lives until the end of this block, which outlasts the call that uses it.
        JniBridge::LocalRef text(env, JniBridge::newJavaString(env, *arg));
        env->CallStaticVoidMethod(m.classRef(), m.id(), text.get());
    } else {
        env->CallStaticVoidMethod(m.classRef(), m.id());
    }
    return threw(env, method) ? HostCallStatus::Failed : HostCallStatus::Answered;
}

HostAnswer<std::string> QMJniHost::callString(const char* method, const std::string* arg) {
    JniBridge::StaticMethod m = JniBridge::findStaticMethod(className_.c_str(), method, arg ? kTextText : kTextNoArg);
    if (!m) return HostAnswer<std::string>::missing();
    JNIEnv* env = m.env();
    jobject result = nullptr;
    if (arg) {
        JniBridge::LocalRef text(env, JniBridge::newJavaString(env, *arg));
        result = env->CallStaticObjectMethod(m.classRef(), m.id(), text.get());
    } else {
        result = env->CallStaticObjectMethod(m.classRef(), m.id());
    }
    // Wrapped before the exception check so that the reference is released on the failure return
    // too.
    JniBridge::LocalRef held(env, result);
    // Must come before toUtf8, which would otherwise make JNI calls with the exception still
    // pending.
    if (threw(env, method)) return HostAnswer<std::string>::failed();
    return HostAnswer<std::string>::answered(JniBridge::toUtf8(env, static_cast<jstring>(held.get())));
}

HostAnswer<int> QMJniHost::callInt(const char* method) {
    JniBridge::StaticMethod m = JniBridge::findStaticMethod(className_.c_str(), method, kInt);
    if (!m) return HostAnswer<int>::missing();
    jint result = m.env()->CallStaticIntMethod(m.classRef(), m.id());
    // After an exception the returned number has no meaning, so it is dropped.
    if (threw(m.env(), method)) return HostAnswer<int>::failed();
    return HostAnswer<int>::answered(static_cast<int>(result));
}

// These names are looked up in the Java class as they stand, so renaming one here alone turns its
// calls into Missing.
HostCallStatus QMJniHost::Pay(const std::string& order) { return callVoid("Pay", &order); }
HostCallStatus QMJniHost::Login(const std::string& text) { return callVoid("Login", &text); }
HostCallStatus QMJniHost::moreGame() { return callVoid("moreGame", nullptr); }
HostAnswer<std::string> QMJniHost::getImei() { return callString("getImei", nullptr); }
HostAnswer<std::string> QMJniHost::getImsi() { return callString("getImsi", nullptr); }
HostAnswer<std::string> QMJniHost::getIccid() { return callString("getIccid", nullptr); }
HostAnswer<std::string> QMJniHost::getVersion() { return callString("getVersion", nullptr); }
HostAnswer<std::string> QMJniHost::getChannel() { return callString("getChannel", nullptr); }
HostAnswer<std::string> QMJniHost::commonJni(const std::string& text) { return callString("commonJni", &text); }
HostAnswer<std::string> QMJniHost::getBaseInfo() { return callString("getBaseInfo", nullptr); }
HostAnswer<int> QMJniHost::SecondEnsure() { return callInt("SecondEnsure"); }
HostAnswer<int> QMJniHost::SecondEnsureBtn() { return callInt("SecondEnsureBtn"); }
