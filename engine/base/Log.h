#pragma once
// The engine log. Everything goes to stderr; tests may capture the lines.
//
// Lines are formatted printf-style. The log is safe to call from any thread
// (the HTTP worker logs too); a capture sees lines from every thread.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logMessage(LogLevel level, std::string_view text);

// Lowest level written to stderr (captures see every level). Default: Info;
// QM_LOG_LEVEL=debug|info|warning|error in the environment changes it at start.
void setLogThreshold(LogLevel level);
LogLevel logThreshold();

// Records every line logged while it lives. Captures nest; the innermost and
// all outer ones see each line.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;
    size_t count(std::string_view fragment) const;
    void clear();

    // Called with the capture's lock held.
    void append(LogLevel level, std::string_view text);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace engine
