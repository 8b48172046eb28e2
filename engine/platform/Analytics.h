#pragma once
// The game's analytics calls: level start, finish and fail with a level name
// ("%d_%d" of chapter and stage), custom events with a label, and page views.
// One process-wide sink in front of a replaceable backend; until a host
// installs one, a RecordingAnalyticsBackend keeps the events (bounded), so
// tests can read them back.
//
// Main thread only.

#include "engine/platform/AnalyticsBackend.h"

#include <memory>
#include <string>

namespace engine {

class RecordingAnalyticsBackend;

class Analytics {
public:
    static Analytics* getInstance();
    // Drops the instance and its backend; the next getInstance starts fresh.
    static void resetInstance();

    void setBackend(std::unique_ptr<AnalyticsBackend> backend);
    // The backend when it is the recording one (the default), else null.
    RecordingAnalyticsBackend* recording();

    void startLevel(const std::string& level);
    void finishLevel(const std::string& level);
    void failLevel(const std::string& level);
    void event(const std::string& id, const std::string& label = {});
    void beginPage(const std::string& page);
    void endPage(const std::string& page);

private:
    Analytics();
    void send(AnalyticsEvent::Kind kind, const std::string& name, const std::string& label = {});

    std::unique_ptr<AnalyticsBackend> backend_;
};

} // namespace engine
