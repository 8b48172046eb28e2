/*
 * Carries calls from C++ to static Java methods, and starts the game when the host loads the
 * library. JNI_OnLoad stores the VM and then runs the registered entry point. From then on getEnv
 * finds or attaches the calling thread's environment, findStaticMethod resolves class and method
 * with it, and the callStatic functions make the call and turn a thrown exception into a failed
 * result. The VM pointer and the entry point are shared by all threads and atomic, while
 * attachment is tracked per thread.
 */
#include "engine/platform/jni/JniBridge.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/platform/jni/AppInitHook.h"

#include <atomic>

namespace engine {
namespace {

// Atomic because any thread may read it through getEnv. Null means no VM, and lookups then come
// back empty.
std::atomic<JavaVM*> g_vm{nullptr};
// Constant-initialised, so a registration made by another static object of the
// library finds it ready whatever the order of construction.
constinit std::atomic<AppInitEntry> g_appInit{nullptr};

// Detaches, when the thread ends, a thread that getEnv attached.
struct AttachedThread {
    // Set only after getEnv has attached this thread. It is a copy of its own, so the detach still
    // reaches the VM after setJavaVM(nullptr) has cleared g_vm. A thread that was already known to
    // the VM keeps null here and is not detached.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// ("a/B", "run", "()V") gives "a/B.run()V"; the signature tells overloads apart in the log.
std::string describe(const char* className, const char* methodName, const char* signature) {
    return std::string(className) + "." + methodName + signature;
}

} // namespace

JniBridge::StaticMethod::~StaticMethod() {
    if (class_ != nullptr) env_->DeleteLocalRef(class_);
}

JniBridge::StaticMethod::StaticMethod(StaticMethod&& other) noexcept
    : env_(other.env_), class_(other.class_), id_(other.id_) {
    // The source must forget the reference, or both destructors would delete it. The null id also
    // makes the source test false.
    other.class_ = nullptr;
    other.id_ = nullptr;
}

JniBridge::StaticMethod& JniBridge::StaticMethod::operator=(StaticMethod&& other) noexcept {
    // Without this check a self-move would delete the reference and then clear the object.
    if (this != &other) {
        if (class_ != nullptr) env_->DeleteLocalRef(class_);
        env_ = other.env_;
        class_ = other.class_;
        id_ = other.id_;
        other.class_ = nullptr;
        other.id_ = nullptr;
    }
    return *this;
}

void JniBridge::setJavaVM(JavaVM* vm) { g_vm = vm; }

JavaVM* JniBridge::getJavaVM() { return g_vm; }

JNIEnv* JniBridge::getEnv() {
    // Read once, so the null check and the calls below use the same pointer even if setJavaVM runs
    // meanwhile.
    JavaVM* vm = g_vm;
    if (vm == nullptr) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    // Only a detached thread can be helped by attaching it; any other code, such as an unsupported
    // version, is a final refusal.
    if (rc != JNI_EDETACHED) {
        logError("jni: the VM refused an environment (%d)", static_cast<int>(rc));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        logError("jni: can not attach the thread to the VM");
        return nullptr;
    }
    t_attached.vm = vm;
    return env;
}

namespace {

// Clears the pending exception and gives its toString(); nothing when none is pending.
std::optional<std::string> takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return std::nullopt;
    // The reference is taken before the clear, which drops the pending exception. The clear comes
    // before the lookups, because JNI permits very few calls while an exception is pending.
    JniBridge::LocalRef thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    std::string text = "unknown exception";
    JniBridge::LocalRef throwable(env, env->FindClass("java/lang/Throwable"));
    if (thrown.get() != nullptr && throwable.get() != nullptr) {
        jmethodID toString = env->GetMethodID(static_cast<jclass>(throwable.get()), "toString", "()Ljava/lang/String;");
        if (toString != nullptr) {
            JniBridge::LocalRef s(env, env->CallObjectMethod(thrown.get(), toString));
            // A toString() that itself throws leaves the fallback text in place.
            if (!env->ExceptionCheck()) text = JniBridge::toUtf8(env, static_cast<jstring>(s.get()));
        }
    }
    // Describing the exception must not leave one of its own behind.
    env->ExceptionClear();
    return text;
}

// After a call: a thrown exception makes the call a failure.
bool callThrew(JNIEnv* env, const char* className, const char* methodName, const char* signature) {
    // Has to follow the Java call directly: the exception stays pending on this thread until it is
    // taken.
    std::optional<std::string> thrown = takeException(env);
    if (!thrown) return false;
    logWarning("jni: %s threw %s", describe(className, methodName, signature).c_str(), thrown->c_str());
    return true;
}

} // namespace

// Shares takeException with callThrew but logs at debug level; it serves failed lookups and failed
// string creation, not exceptions thrown by a called method.
bool JniBridge::clearException(JNIEnv* env, const char* context) {
    std::optional<std::string> thrown = takeException(env);
    if (!thrown) return false;
    logDebug("jni: %s: %s", context, thrown->c_str());
    return true;
}

JniBridge::StaticMethod JniBridge::findStaticMethod(const char* className, const char* methodName,
                                                    const char* signature) {
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        logDebug("jni: no Java VM for %s", describe(className, methodName, signature).c_str());
        return {};
    }
    jclass cls = env->FindClass(className);
    if (cls == nullptr) {
        // A failed FindClass leaves an exception pending, which would upset the thread's next JNI
        // call.
        clearException(env, ("class " + std::string(className) + " not found").c_str());
        return {};
    }
    jmethodID id = env->GetStaticMethodID(cls, methodName, signature);
    if (id == nullptr) {
        clearException(env, ("static method " + describe(className, methodName, signature) + " not found").c_str());
        // No StaticMethod owns the class reference yet, so it is deleted by hand.
        env->DeleteLocalRef(cls);
        return {};
    }
    return StaticMethod(env, cls, id);
}

bool JniBridge::callStaticVoid(const char* className, const char* methodName) {
    static constexpr const char* sig = "()V";
    StaticMethod m = findStaticMethod(className, methodName, sig);
    if (!m) return false;
    m.env()->CallStaticVoidMethod(m.classRef(), m.id());
    return !callThrew(m.env(), className, methodName, sig);
}

bool JniBridge::callStaticVoid(const char* className, const char* methodName, std::string_view arg) {
    static constexpr const char* sig = "(Ljava/lang/String;)V";
    StaticMethod m = findStaticMethod(className, methodName, sig);
    if (!m) return false;
    LocalRef jarg(m.env(), newJavaString(m.env(), arg));
    m.env()->CallStaticVoidMethod(m.classRef(), m.id(), jarg.get());
    return !callThrew(m.env(), className, methodName, sig);
}

std::optional<int> JniBridge::callStaticInt(const char* className, const char* methodName) {
    static constexpr const char* sig = "()I";
    StaticMethod m = findStaticMethod(className, methodName, sig);
    if (!m) return std::nullopt;
    jint result = m.env()->CallStaticIntMethod(m.classRef(), m.id());
    // nullopt marks the failure, so a returned 0 or negative number keeps its meaning.
    if (callThrew(m.env(), className, methodName, sig)) return std::nullopt;
    return static_cast<int>(result);
}

std::optional<std::string> JniBridge::callStaticString(const char* className, const char* methodName) {
    static constexpr const char* sig = "()Ljava/lang/String;";
    StaticMethod m = findStaticMethod(className, methodName, sig);
    if (!m) return std::nullopt;
    LocalRef result(m.env(), m.env()->CallStaticObjectMethod(m.classRef(), m.id()));
    // Checked before toUtf8, because string functions must not run with an exception pending. A
    // Java null passes this check and comes back as an empty string, not as nullopt.
    if (callThrew(m.env(), className, methodName, sig)) return std::nullopt;
    return toUtf8(m.env(), static_cast<jstring>(result.get()));
}

std::optional<std::string> JniBridge::callStaticString(const char* className, const char* methodName,
                                                       std::string_view arg) {
    static constexpr const char* sig = "(Ljava/lang/String;)Ljava/lang/String;";
    StaticMethod m = findStaticMethod(className, methodName, sig);
    if (!m) return std::nullopt;
    LocalRef jarg(m.env(), newJavaString(m.env(), arg));
    LocalRef result(m.env(), m.env()->CallStaticObjectMethod(m.classRef(), m.id(), jarg.get()));
    if (callThrew(m.env(), className, methodName, sig)) return std::nullopt;
    return toUtf8(m.env(), static_cast<jstring>(result.get()));
}

std::string JniBridge::toUtf8(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) return {};
    jsize length = env->GetStringLength(text);
    // Java counts UTF-16 units: "a" followed by U+1F600 has length 3, and the buffer gets exactly
    // 3 units.
    std::u16string units(static_cast<size_t>(length), u'\0');
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

jstring JniBridge::newJavaString(JNIEnv* env, std::string_view utf8) {
    if (env == nullptr) return nullptr;
    std::u16string units = utf8ToUtf16(utf8);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (s == nullptr) clearException(env, "can not make a Java string");
    return s;
}

// The engine:: prefix is needed here and below: unqualified, the name would find the member itself
// and recurse without end.
std::u16string JniBridge::utf8ToUtf16(std::string_view utf8) { return engine::utf8ToUtf16(utf8); }

std::string JniBridge::utf16ToUtf8(std::u16string_view utf16) { return engine::utf16ToUtf8(utf16); }

void setAppInitEntry(AppInitEntry entry) { g_appInit = entry; }

AppInitEntry appInitEntry() { return g_appInit; }

} // namespace engine

// The host's System.loadLibrary runs this first: it gives the bridge its VM and
// starts the game, whose entry point makes the application object the engine
// then drives. The library asks no more of the VM than JNI 1.4.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Set before the entry runs, so the game's start-up can already call Java through the bridge.
    engine::JniBridge::setJavaVM(vm);
    if (engine::AppInitEntry entry = engine::appInitEntry()) {
        entry();
    } else {
        engine::logWarning("jni: the library registered no app-init entry point; nothing is started");
    }
    return JNI_VERSION_1_4;
}

// From here on getEnv returns null, so later lookups fail instead of reaching for the old VM.
extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { engine::JniBridge::setJavaVM(nullptr); }
