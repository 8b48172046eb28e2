#pragma once
// Where the host reports the end of a publisher login or payment.
//
// The Java activity calls the four native methods of velmo/Pellumet/MainScene
// (Java_velmo_Pellumet_MainScene_PaySucceedCallback and the others, exported
// by this library), which land here with their string as UTF-8; the desktop
// host calls these functions directly. Each hands on to the listener, the
// publisher flows, which install themselves when they are built. With nobody
// listening the report is logged and dropped: no flow was started that could
// expect it.
//
// Main thread only: the host posts a publisher answer that arrives on another
// thread to the engine's main thread first.

#include <string>

class QMPublisherListener;

class QMHostCallbacks {
public:
    // Not owned; null when the listener goes.
    static void setListener(QMPublisherListener* listener);
    static QMPublisherListener* listener();

    static void paySucceed(const std::string& orderId);
    static void payFailed();
    static void loginSucceed(const std::string& sid);
    static void loginFailed();
};
