#pragma once
// Appends one JSON object per line for every event (the desktop host's sink):
//   {"time_ms":1766720000000,"kind":"level_start","name":"1_2"}
//   {"time_ms":1766720000100,"kind":"event","name":"player_guide","label":"award"}
// "label" appears for custom events only. Each line is flushed as it is
// written. If the file cannot be opened the events are dropped with one logged
// error.

#include "engine/platform/AnalyticsBackend.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace engine {

class FileAnalyticsBackend : public AnalyticsBackend {
public:
    static constexpr const char* kDefaultFileName = "analytics.jsonl";

    // path: absolute, or relative to the writable directory.
    explicit FileAnalyticsBackend(const std::string& path = kDefaultFileName);
    ~FileAnalyticsBackend() override;
    FileAnalyticsBackend(const FileAnalyticsBackend&) = delete;
    FileAnalyticsBackend& operator=(const FileAnalyticsBackend&) = delete;

    void record(const AnalyticsEvent& event) override;

    const std::string& path() const { return path_; }
    bool isOpen() const { return file_ != nullptr; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

} // namespace engine
