#include "Classes/Foundation/Host/QMHostCallbacks.h"

#include "Classes/Foundation/Host/QMPublisherListener.h"
#include "engine/base/Log.h"
#include "engine/platform/jni/JniBridge.h"

#include <jni.h>

namespace {

QMPublisherListener*& current() {
    static QMPublisherListener* listener = nullptr;
    return listener;
}

QMPublisherListener* listening(const char* what) {
    if (current() == nullptr) engine::logWarning("host reported %s with no publisher flow listening; dropped", what);
    return current();
}

} // namespace

void QMHostCallbacks::setListener(QMPublisherListener* listener) { current() = listener; }

QMPublisherListener* QMHostCallbacks::listener() { return current(); }

void QMHostCallbacks::paySucceed(const std::string& orderId) {
    if (QMPublisherListener* l = listening("a payment success")) l->paySucceed(orderId);
}

void QMHostCallbacks::payFailed() {
    if (QMPublisherListener* l = listening("a payment failure")) l->payFailed();
}

void QMHostCallbacks::loginSucceed(const std::string& sid) {
    if (QMPublisherListener* l = listening("a login success")) l->loginSucceed(sid);
}

void QMHostCallbacks::loginFailed() {
    if (QMPublisherListener* l = listening("a login failure")) l->loginFailed();
}

// The host class's native methods. The text is read through UTF-16 into a
// string of our own before the call, so nothing of Java's is held while the
// flows run; the failures do not read theirs.
extern "C" {

JNIEXPORT void JNICALL Java_velmo_Pellumet_MainScene_PaySucceedCallback(JNIEnv* env, jclass, jstring orderId) {
    QMHostCallbacks::paySucceed(engine::JniBridge::toUtf8(env, orderId));
}

JNIEXPORT void JNICALL Java_velmo_Pellumet_MainScene_PayFailedCallback(JNIEnv*, jclass, jstring) {
    QMHostCallbacks::payFailed();
}

JNIEXPORT void JNICALL Java_velmo_Pellumet_MainScene_LoginSucceedCallback(JNIEnv* env, jclass, jstring sid) {
    QMHostCallbacks::loginSucceed(engine::JniBridge::toUtf8(env, sid));
}

JNIEXPORT void JNICALL Java_velmo_Pellumet_MainScene_LoginFailedCallback(JNIEnv*, jclass, jstring) {
    QMHostCallbacks::loginFailed();
}

} // extern "C"
