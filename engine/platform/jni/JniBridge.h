#pragma once
// The bridge to the Java host (JNI).
//
// The library records the JavaVM when the host loads it (JNI_OnLoad, defined
// with the bridge). Calls use the calling thread's JNIEnv, attaching the thread
// when it is not yet known to the VM; a thread attached here is detached when
// it ends. Nothing is cached between calls: every call looks its class and
// method up anew and deletes the local references it made.
//
// Without a VM (the desktop host) every lookup and call fails cleanly: an
// empty result and a debug line in the log.
//
// Strings cross as UTF-8 on our side and UTF-16 on Java's; the conversion goes
// through jchar arrays, so NUL and characters beyond U+FFFF survive (Java's
// "modified UTF-8" would mangle both). Invalid input becomes U+FFFD.
//
// Class names use slashes: "velmo/Pellumet/MainScene".

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JniBridge {
public:
    // A static method found for one call. Owns the local reference to its
    // class and deletes it when it goes.
    class StaticMethod {
    public:
        StaticMethod() = default;
        StaticMethod(JNIEnv* env, jclass cls, jmethodID id) : env_(env), class_(cls), id_(id) {}
        ~StaticMethod();
        StaticMethod(StaticMethod&& other) noexcept;
        StaticMethod& operator=(StaticMethod&& other) noexcept;
        StaticMethod(const StaticMethod&) = delete;
        StaticMethod& operator=(const StaticMethod&) = delete;

        explicit operator bool() const { return id_ != nullptr; }
        JNIEnv* env() const { return env_; }
        jclass classRef() const { return class_; }
        jmethodID id() const { return id_; }

    private:
        JNIEnv* env_ = nullptr;
        jclass class_ = nullptr;
        jmethodID id_ = nullptr;
    };

    // A local reference deleted when it goes out of scope.
    class LocalRef {
    public:
        LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
        ~LocalRef() {
            if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
        }
        LocalRef(const LocalRef&) = delete;
        LocalRef& operator=(const LocalRef&) = delete;
        jobject get() const { return ref_; }

    private:
        JNIEnv* env_;
        jobject ref_;
    };

    // Null forgets the VM (tests; the host's library being unloaded).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread if needed; null without a VM.
    static JNIEnv* getEnv();

    // Empty when there is no VM, the class or the method is missing; any Java
    // exception raised by the lookup is cleared.
    static StaticMethod findStaticMethod(const char* className, const char* methodName, const char* signature);

    // Calls for the host's shapes of static method. Empty (or false) when the
    // method is missing or the call threw; the exception is cleared and logged.
    static bool callStaticVoid(const char* className, const char* methodName); // ()V
    static bool callStaticVoid(const char* className, const char* methodName, std::string_view arg); // (String)V
    static std::optional<int> callStaticInt(const char* className, const char* methodName); // ()I
    static std::optional<std::string> callStaticString(const char* className, const char* methodName); // ()String
    static std::optional<std::string> callStaticString(const char* className, const char* methodName,
                                                       std::string_view arg); // (String)String

    // A Java null reads as the empty text.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // A new local reference; the caller deletes it (or holds it in a LocalRef).
    static jstring newJavaString(JNIEnv* env, std::string_view utf8);

    static std::u16string utf8ToUtf16(std::string_view utf8);
    static std::string utf16ToUtf8(std::u16string_view utf16);

    // Clears a pending Java exception; true when there was one. Its text is
    // logged with `context` in front.
    static bool clearException(JNIEnv* env, const char* context);
};

} // namespace engine
