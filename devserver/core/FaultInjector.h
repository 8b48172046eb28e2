#pragma once
// Faults the development server can be told to play, for tests of the client's error roads.
//
// A fault is set for every protocol request of the run or for one request id; one set for the id wins
// over the run-wide one. The side roads (publisher endpoints, data archive) have targets of their own.
// A fault may be limited to its next N uses, after which it clears itself. Thread-safe: tests set faults
// from their own thread while the server's workers read them.

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

enum class FaultKind {
    None,
    Delay, // answer normally after delayMs
    Drop, // close the connection before a whole reply is sent
    Http500, // HTTP status 500 with an empty body
    ResultCode, // one response for the request's own id with rstCode = code; no handler runs
    Garbage, // a reply body that does not parse as a response list
};

struct Fault {
    FaultKind kind = FaultKind::None;
    int delayMs = 0;
    int code = 0;
    int remaining = -1; // uses left; -1 for no limit
};

class FaultInjector {
public:
    // Targets outside the request ids.
    static constexpr int kAllRequests = -1;
    static constexpr int kArchive = 1000;
    static constexpr int kVerifySid = 1001;
    static constexpr int kSignPay = 1002;

    void set(int target, const Fault& fault);
    void clear(int target);
    void clearAll();

    // The fault to play for a request of that id (or a side-road target), counting one use.
    Fault take(int target);

    // Reads "TARGET:KIND[:ARG][xCOUNT]" as given on the command line: TARGET is a request id, "all",
    // "archive", "verify" or "sign"; KIND is delay (ARG ms), drop, http500, code (ARG) or garbage.
    static bool parse(const std::string& text, int& target, Fault& fault);

private:
    std::optional<Fault> takeLocked(int target);

    std::mutex mutex_;
    std::map<int, Fault> faults_;
};

} // namespace devserver
