/*
 * Once the queue holds 4096 events, each further one pushes out the oldest and raises the dropped
 * count.
 */
#include "engine/platform/RecordingAnalyticsBackend.h"

namespace engine {

void RecordingAnalyticsBackend::record(const AnalyticsEvent& event) {
    if (events_.size() == kMaxEvents) {
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back(event);
}

void RecordingAnalyticsBackend::clear() {
    events_.clear();
    dropped_ = 0;
}

} // namespace engine
