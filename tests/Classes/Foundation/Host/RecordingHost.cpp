/*
 * Each host call passes through record, which notes the method name before it looks up the status,
 * so a call set to be missing or to fail still appears in calls.
 */
#include "RecordingHost.h"

namespace hosttest {

HostCallStatus RecordingHost::record(const std::string& method) {
    calls.push_back(method);
    auto it = status.find(method);
    return it == status.end() ? HostCallStatus::Answered : it->second;
}

HostAnswer<std::string> RecordingHost::text(const std::string& method, const std::string& value) {
    return {record(method), value};
}

HostAnswer<int> RecordingHost::number(const std::string& method, int value) { return {record(method), value}; }

HostCallStatus RecordingHost::Pay(const std::string& order) {
    HostCallStatus s = record("Pay");
    // The order is kept only when answered: a forced failure adds "Pay" to calls but leaves pays
    // as it was.
    if (s == HostCallStatus::Answered) pays.push_back(order);
    return s;
}

HostCallStatus RecordingHost::Login(const std::string& t) {
    HostCallStatus s = record("Login");
    if (s == HostCallStatus::Answered) logins.push_back(t);
    return s;
}

HostCallStatus RecordingHost::moreGame() { return record("moreGame"); }

} // namespace hosttest
