/*
 * Writes analytics events to a file opened once in the constructor and kept open until
 * destruction. record() builds a compact JSON object in memory and writes it in one call; with no
 * open file it returns at once.
 */
#include "engine/platform/FileAnalyticsBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <chrono>
#include <cerrno>
#include <cstring>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace engine {

FileAnalyticsBackend::FileAnalyticsBackend(const std::string& path) {
    // A relative path that isSafeRelativePath() refuses leaves path_ empty, so no open is tried
    // and file_ stays null.
    if (!path.empty() && path.front() == '/') {
        path_ = path;
    } else if (FileUtils::isSafeRelativePath(path)) {
        path_ = FileUtils::getInstance()->getWritablePath() + path;
    }
    // Append mode keeps the events of earlier runs.
    if (!path_.empty()) file_ = std::fopen(path_.c_str(), "ab");
    if (file_ == nullptr) {
        logError("analytics: cannot open \"%s\" (%s); events will be dropped", path_.c_str(), std::strerror(errno));
    }
}

FileAnalyticsBackend::~FileAnalyticsBackend() {
    if (file_ != nullptr) std::fclose(file_);
}

void FileAnalyticsBackend::record(const AnalyticsEvent& event) {
    if (file_ == nullptr) return;
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("time_ms");
    writer.Int64(now);
    writer.Key("kind");
    writer.String(analyticsKindName(event.kind));
    writer.Key("name");
    writer.String(event.name.data(), static_cast<rapidjson::SizeType>(event.name.size()));
    if (event.kind == AnalyticsEvent::Kind::Event) {
        writer.Key("label");
        writer.String(event.label.data(), static_cast<rapidjson::SizeType>(event.label.size()));
    }
    writer.EndObject();
    // The writer escapes line breaks and NUL bytes inside strings, so each event stays on one line
    // and %s prints all of it.
    std::fprintf(file_, "%s\n", buffer.GetString());
    std::fflush(file_);
}

} // namespace engine
