#pragma once
// Keeps the events in memory for tests to read back. It keeps the latest
// kMaxEvents, so a long headless run that never reads them stays bounded.

#include "engine/platform/AnalyticsBackend.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

class RecordingAnalyticsBackend : public AnalyticsBackend {
public:
    static constexpr std::size_t kMaxEvents = 4096;

    void record(const AnalyticsEvent& event) override;

    std::vector<AnalyticsEvent> events() const { return {events_.begin(), events_.end()}; }
    std::size_t droppedCount() const { return dropped_; }
    void clear();

private:
    std::deque<AnalyticsEvent> events_;
    std::size_t dropped_ = 0;
};

} // namespace engine
