#pragma once
// Where analytics events go. On a phone the publisher's analytics service
// receives them through the host; the desktop host writes them to a file and
// tests record them.

#include <string>

namespace engine {

struct AnalyticsEvent {
    enum class Kind { LevelStart, LevelFinish, LevelFail, Event, PageBegin, PageEnd };

    Kind kind = Kind::Event;
    // The level name ("3_12"), the event id ("player_guide") or the page name.
    std::string name;
    // Custom events only.
    std::string label;

    bool operator==(const AnalyticsEvent&) const = default;
};

// "level_start", "level_finish", "level_fail", "event", "page_begin", "page_end".
const char* analyticsKindName(AnalyticsEvent::Kind kind);

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void record(const AnalyticsEvent& event) = 0;
};

} // namespace engine
