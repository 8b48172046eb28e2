/*
 * Checks that analytics calls reach the installed backend unchanged and in order. One fixed script
 * of calls is played against the default in-memory backend and against the file backend, and both
 * results are compared with the same expected list. Further cases cover the cap on kept events and
 * a file that cannot be opened.
 */
#include "PlatformFixture.h"

#include "engine/base/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/FileAnalyticsBackend.h"
#include "engine/platform/RecordingAnalyticsBackend.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <sstream>

namespace {

using engine::Analytics;
using engine::AnalyticsEvent;
using Kind = engine::AnalyticsEvent::Kind;

class AnalyticsTest : public platform_test::PlatformTest {};

void playTheGuideAndAStage(Analytics& a) {
    a.startLevel("1_2");
    a.failLevel("1_2");
    a.startLevel("1_2");
    a.finishLevel("1_2");
    a.beginPage("player_guide_time");
    a.event("player_guide", "award");
    a.endPage("player_guide_time");
    // Quotes, a newline and non-ASCII bytes test the escaping: a raw newline in the file would
    // split this event over two lines.
    a.event("say \"hi\"\n\xe4\xbd\xa0");
}

// Must mirror playTheGuideAndAStage call for call; a call made without a label is expected to
// carry an empty one.
const std::vector<AnalyticsEvent> kExpected = {
    {Kind::LevelStart, "1_2", ""},
    {Kind::LevelFail, "1_2", ""},
    {Kind::LevelStart, "1_2", ""},
    {Kind::LevelFinish, "1_2", ""},
    {Kind::PageBegin, "player_guide_time", ""},
    {Kind::Event, "player_guide", "award"},
    {Kind::PageEnd, "player_guide_time", ""},
    {Kind::Event, "say \"hi\"\n\xe4\xbd\xa0", ""},
};

TEST_F(AnalyticsTest, TheDefaultBackendRecordsEveryCallInOrder) {
    Analytics* analytics = Analytics::getInstance();
    ASSERT_NE(analytics->recording(), nullptr);
    playTheGuideAndAStage(*analytics);
    EXPECT_EQ(analytics->recording()->events(), kExpected);
    analytics->recording()->clear();
    EXPECT_TRUE(analytics->recording()->events().empty());
}

TEST_F(AnalyticsTest, RecordingKeepsOnlyTheLatestEvents) {
    engine::RecordingAnalyticsBackend recording;
    for (std::size_t i = 0; i < engine::RecordingAnalyticsBackend::kMaxEvents + 3; ++i) {
        // Events are named by their index, so with 3 more than the limit the names 0, 1 and 2 are
        // pushed out and "3" becomes the oldest one kept.
        recording.record({Kind::Event, std::to_string(i), ""});
    }
    EXPECT_EQ(recording.events().size(), engine::RecordingAnalyticsBackend::kMaxEvents);
    EXPECT_EQ(recording.events().front().name, "3");
    EXPECT_EQ(recording.droppedCount(), 3u);
}

TEST_F(AnalyticsTest, TheFileBackendWritesOneJsonLinePerEventAndAppends) {
    Analytics* analytics = Analytics::getInstance();
    analytics->setBackend(std::make_unique<engine::FileAnalyticsBackend>());
    // recording() gives null as soon as another kind of backend is installed, so callers have to
    // check it.
    EXPECT_EQ(analytics->recording(), nullptr);
    playTheGuideAndAStage(*analytics);
    // A second backend opens the same file; the eight lines already there must survive and the new
    // one must follow them.
    analytics->setBackend(std::make_unique<engine::FileAnalyticsBackend>());
    analytics->startLevel("2_1");
    // The singleton is dropped before the file is read, so that no line is still waiting in an
    // open stream.
    Analytics::resetInstance();

    std::istringstream lines(platform_test::readRaw(writable_ + "analytics.jsonl"));
    std::vector<AnalyticsEvent> read;
    std::string line;
    while (std::getline(lines, line)) {
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        ASSERT_FALSE(doc.HasParseError()) << line;
        ASSERT_TRUE(doc["time_ms"].IsInt64());
        const std::string kind = doc["kind"].GetString();
        AnalyticsEvent e;
        for (Kind k :
             {Kind::LevelStart, Kind::LevelFinish, Kind::LevelFail, Kind::Event, Kind::PageBegin, Kind::PageEnd}) {
            if (kind == engine::analyticsKindName(k)) e.kind = k;
        }
        e.name = doc["name"].GetString();
        // The label member belongs to plain events only, and it is written even when empty, as for
        // the last scripted event.
        EXPECT_EQ(doc.HasMember("label"), e.kind == Kind::Event) << line;
        if (doc.HasMember("label")) e.label = doc["label"].GetString();
        read.push_back(e);
    }
    std::vector<AnalyticsEvent> expected = kExpected;
    expected.push_back({Kind::LevelStart, "2_1", ""});
    EXPECT_EQ(read, expected);
}

TEST_F(AnalyticsTest, AnUnopenableFileDropsEventsWithOneError) {
    engine::LogCapture log;
    auto backend = std::make_unique<engine::FileAnalyticsBackend>(root_ / "missing/dir/a.jsonl");
    EXPECT_FALSE(backend->isOpen());
    Analytics::getInstance()->setBackend(std::move(backend));
    Analytics::getInstance()->startLevel("1_1");
    // The failed open and the event dropped after it together give one log line, so a missing file
    // cannot flood the log.
    EXPECT_EQ(log.count("analytics: cannot open"), 1u);
}

} // namespace
