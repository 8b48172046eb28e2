/*
 * Keeps the planned faults in one map from target to fault and hands them out one use at a time.
 * The public methods that touch the map lock the mutex, and takeLocked relies on its caller
 * holding it. parse is static and shares no state: the target and fault it reads from a
 * command-line spec take effect once passed to set.
 */
#include "devserver/core/FaultInjector.h"

#include <charconv>
#include <vector>

namespace devserver {

namespace {

bool toInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Keeps empty parts, so 24::5 gives three parts, and text without the separator gives one.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

} // namespace

void FaultInjector::set(int target, const Fault& fault) {
    std::lock_guard lock(mutex_);
    // A stored None fault would hide the run-wide one in take, so the entry is removed instead.
    if (fault.kind == FaultKind::None) {
        faults_.erase(target);
    } else {
        faults_[target] = fault;
    }
}

void FaultInjector::clear(int target) {
    std::lock_guard lock(mutex_);
    faults_.erase(target);
}

void FaultInjector::clearAll() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<Fault> FaultInjector::takeLocked(int target) {
    auto it = faults_.find(target);
    if (it == faults_.end()) return std::nullopt;
    // Copied before the count drops, because the last use erases the entry. A fault with remaining
    // 2 plays twice; one with -1 is not counted down.
    Fault fault = it->second;
    if (it->second.remaining > 0 && --it->second.remaining == 0) faults_.erase(it);
    return fault;
}

Fault FaultInjector::take(int target) {
    std::lock_guard lock(mutex_);
    // A request that plays its own fault uses up none of the run-wide count.
    if (auto own = takeLocked(target)) return *own;
    // Side roads are only faulted by name, never by the run-wide fault of the protocol.
    if (target >= 0 && target < kArchive) {
        if (auto all = takeLocked(kAllRequests)) return *all;
    }
    return {};
}

bool FaultInjector::parse(const std::string& text, int& target, Fault& fault) {
    std::string spec = text;
    fault = Fault{};
    size_t times = spec.rfind('x');
    // The count is cut off first: 24:code:2001x3 leaves 24:code:2001 and remaining 3. An x at the
    // very end, or with a colon after it, is not taken as a count.
    if (times != std::string::npos && times + 1 < spec.size() && spec.find(':', times) == std::string::npos) {
        int count = 0;
        if (!toInt(spec.substr(times + 1), count) || count <= 0) return false;
        fault.remaining = count;
        spec.resize(times);
    }
    std::vector<std::string> parts = split(spec, ':');
    if (parts.size() < 2 || parts.size() > 3) return false;

    // A typed -1 is refused, so the run-wide target can only be written as all.
    const std::string& name = parts[0];
    if (name == "all")
        target = kAllRequests;
    else if (name == "archive")
        target = kArchive;
    else if (name == "verify")
        target = kVerifySid;
    else if (name == "sign")
        target = kSignPay;
    else if (!toInt(name, target) || target < 0 || target > 73)
        return false;

    const std::string& kind = parts[1];
    const bool hasArg = parts.size() == 3;
    if (kind == "delay") {
        fault.kind = FaultKind::Delay;
        return hasArg && toInt(parts[2], fault.delayMs) && fault.delayMs >= 0;
    }
    if (kind == "code") {
        fault.kind = FaultKind::ResultCode;
        return hasArg && toInt(parts[2], fault.code);
    }
    // The kinds below take no argument, so archive:drop:5 is refused.
    if (hasArg) return false;
    if (kind == "drop")
        fault.kind = FaultKind::Drop;
    else if (kind == "http500")
        fault.kind = FaultKind::Http500;
    else if (kind == "garbage")
        fault.kind = FaultKind::Garbage;
    else
        return false;
    return true;
}

} // namespace devserver
