/*
 * Maps each event kind to the fixed text that FileAnalyticsBackend writes out, so changing a
 * string changes the log format.
 */
#include "engine/platform/AnalyticsBackend.h"

namespace engine {

const char* analyticsKindName(AnalyticsEvent::Kind kind) {
    switch (kind) {
        case AnalyticsEvent::Kind::LevelStart: return "level_start";
        case AnalyticsEvent::Kind::LevelFinish: return "level_finish";
        case AnalyticsEvent::Kind::LevelFail: return "level_fail";
        case AnalyticsEvent::Kind::Event: return "event";
        case AnalyticsEvent::Kind::PageBegin: return "page_begin";
        case AnalyticsEvent::Kind::PageEnd: return "page_end";
    }
    // Reached only by a value outside the enumerators.
    return "event";
}

} // namespace engine
