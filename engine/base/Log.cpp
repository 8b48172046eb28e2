/*
 * Formats log lines, hands each to the live captures and writes those at or above a threshold to
 * stderr. The printf-style functions all expand to the same body, which ends in logMessage(). One
 * mutex guards the capture list and the threshold, and each capture guards its own lines with a
 * second one. The order is the shared mutex first, then the capture's; taking them the other way
 * round could deadlock.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

// Callers must hold sinkMutex() while they use the list. The pointers are not owned: each capture
// adds and removes itself.
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> c;
    return c;
}

LogLevel initialThreshold() {
    const char* env = std::getenv("QM_LOG_LEVEL");
    if (env == nullptr) return LogLevel::Info;
    if (std::strcmp(env, "debug") == 0) return LogLevel::Debug;
    if (std::strcmp(env, "warning") == 0) return LogLevel::Warning;
    if (std::strcmp(env, "error") == 0) return LogLevel::Error;
    return LogLevel::Info;
}

LogLevel& threshold() {
    // The environment is read once, on the first call; later changes to the variable have no
    // effect.
    static LogLevel t = initialThreshold();
    return t;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "[debug] ";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    // Measuring uses up a va_list, so the first pass works on a copy and leaves args for the
    // second.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // On a formatting error the raw format string is logged, so the message is not lost.
    if (n < 0) return fmt;
    std::string out(static_cast<size_t>(n), '\0');
    // The size passed includes the terminator, which lands on the string's own: "42" has n = 2 and
    // a limit of 3.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

} // namespace

void logMessage(LogLevel level, std::string_view text) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    // Captures come before the threshold test, so they also get lines that stderr leaves out.
    for (LogCapture* c : captures()) c->append(level, text);
    if (level >= threshold()) {
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
}

#define QM_LOG_BODY(level)                                                                                             \
    va_list args;                                                                                                      \
    va_start(args, fmt);                                                                                               \
    std::string text = format(fmt, args);                                                                              \
    va_end(args);                                                                                                      \
    logMessage(level, text)

void log(const char* fmt, ...) { QM_LOG_BODY(LogLevel::Info); }
void logDebug(const char* fmt, ...) { QM_LOG_BODY(LogLevel::Debug); }
void logWarning(const char* fmt, ...) { QM_LOG_BODY(LogLevel::Warning); }
void logError(const char* fmt, ...) { QM_LOG_BODY(LogLevel::Error); }

#undef QM_LOG_BODY

void setLogThreshold(LogLevel level) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    threshold() = level;
}

LogLevel logThreshold() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    return threshold();
}

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(sinkMutex());
    captures().push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for any logMessage() still walking the list, so no line reaches this capture once it
    // is removed.
    std::lock_guard<std::mutex> lock(sinkMutex());
    auto& c = captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::append(LogLevel, std::string_view text) {
    // Takes the capture's own lock here, so calling this with mutex_ already held would deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.emplace_back(text);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

size_t LogCapture::count(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts matching lines, not occurrences: a line holding the fragment twice adds one.
    return static_cast<size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

} // namespace engine
