#pragma once
// Starts a real JVM for a test program, with the Java host class on its class
// path, and loads a native library through the host class so that the class's
// native methods bind to it and its JNI_OnLoad hands the VM to the bridge.
// Register once per program:
//   const auto* env = ::testing::AddGlobalTestEnvironment(
//       new enginetest::JavaVmEnvironment(QM_HOST_CLASS_PATH, QM_JNI_NATIVES_PATH));

#include "engine/platform/jni/JniBridge.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace enginetest {

class JavaVmEnvironment : public ::testing::Environment {
public:
    static constexpr const char* kHostClass = "velmo/Pellumet/MainScene";

    JavaVmEnvironment(std::string classPath, std::string nativeLibrary)
        : classPath_(std::move(classPath)), nativeLibrary_(std::move(nativeLibrary)) {}

    static JavaVM* vm() { return vm_; }

    void SetUp() override {
        std::string classPath = "-Djava.class.path=" + classPath_;
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm_, reinterpret_cast<void**>(&env), &args), JNI_OK);

        ASSERT_EQ(engine::JniBridge::getJavaVM(), nullptr) << "the bridge learns of the VM only from JNI_OnLoad";
        engine::JniBridge::LocalRef host(env, env->FindClass(kHostClass));
        ASSERT_NE(host.get(), nullptr);
        jmethodID load =
            env->GetStaticMethodID(static_cast<jclass>(host.get()), "loadNativeLibrary", "(Ljava/lang/String;)V");
        ASSERT_NE(load, nullptr);
        engine::JniBridge::LocalRef path(env, env->NewStringUTF(nativeLibrary_.c_str()));
        env->CallStaticVoidMethod(static_cast<jclass>(host.get()), load, path.get());
        ASSERT_FALSE(env->ExceptionCheck());
        ASSERT_EQ(engine::JniBridge::getJavaVM(), vm_);
    }

    void TearDown() override {
        if (vm_ != nullptr) vm_->DestroyJavaVM();
        vm_ = nullptr;
    }

private:
    inline static JavaVM* vm_ = nullptr;
    std::string classPath_;
    std::string nativeLibrary_;
};

} // namespace enginetest
