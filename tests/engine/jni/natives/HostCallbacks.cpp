/*
 * Records each Java-to-native callback as a name and a UTF-8 text in a list that receive fills and
 * takeHostCallbacks drains, both under one mutex because Java may call in on any thread while the
 * test reads.
 */
#include "natives/HostCallbacks.h"

#include "engine/platform/jni/JniBridge.h"

#include <mutex>

namespace jnitest {
namespace {

std::mutex g_mutex;
std::vector<HostCallback> g_received;

void receive(const char* name, std::string text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_received.push_back({name, std::move(text)});
}

} // namespace

std::vector<HostCallback> takeHostCallbacks() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<HostCallback> out;
    // The swap leaves g_received empty before the lock is released, so a callback is handed out
    // once.
    out.swap(g_received);
    return out;
}

} // namespace jnitest

extern "C" {

JNIEXPORT void JNICALL Java_velmo_Pellumet_MainScene_PaySucceedCallback(JNIEnv* env, jclass, jstring orderId) {
    jnitest::receive("PaySucceed", engine::JniBridge::toUtf8(env, orderId));
}

JNIEXPORT void JNICALL Java_velmo_Pellumet_MainScene_PayFailedCallback(JNIEnv*, jclass, jstring) {
    jnitest::receive("PayFailed", {});
}

JNIEXPORT void JNICALL Java_velmo_Pellumet_MainScene_LoginSucceedCallback(JNIEnv* env, jclass, jstring sid) {
    jnitest::receive("LoginSucceed", engine::JniBridge::toUtf8(env, sid));
}

JNIEXPORT void JNICALL Java_velmo_Pellumet_MainScene_LoginFailedCallback(JNIEnv*, jclass, jstring) {
    jnitest::receive("LoginFailed", {});
}

} // extern "C"
