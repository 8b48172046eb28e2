#pragma once
// The publisher flows' local events in the order raised: "result <pay code
// id>" (EVENT_PAY_RESULT with its payload), "payFailed", "loginFailed".

#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"

#include <string>
#include <vector>

namespace sdktest {

class SdkEventLog {
public:
    SdkEventLog() {
        for (int id : kIds) ObserverCenter::getInstance()->addObserver(this, &SdkEventLog::onEvent, id);
    }
    ~SdkEventLog() {
        for (int id : kIds) ObserverCenter::getInstance()->removeObserver(this, id);
    }
    SdkEventLog(const SdkEventLog&) = delete;
    SdkEventLog& operator=(const SdkEventLog&) = delete;

    void onEvent(int id, void* payload) {
        seen.push_back(id == EVENT_PAY_RESULT       ? "result " + std::to_string(*static_cast<int*>(payload))
                           : id == EVENT_PAY_FAILED ? "payFailed"
                                                    : "loginFailed");
    }

    std::vector<std::string> seen;

private:
    static constexpr int kIds[] = {EVENT_PAY_RESULT, EVENT_PAY_FAILED, EVENT_LOGIN_FAILED};
};

} // namespace sdktest
