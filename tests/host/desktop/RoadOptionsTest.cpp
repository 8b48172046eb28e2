// The road part of the quillmere command line: server addresses, --until and
// --timeout, and the errors a script gets for a wrong value.

#include "host/desktop/HostOptions.h"

#include <gtest/gtest.h>

namespace {

// The port must be written out, lie in range and be all digits: 70000 is over the 65535 limit and
// "91x8" stops being a number halfway. A trailing slash is optional, but a longer path is refused.
// An IPv6 host loses its brackets, so "[::1]" comes back as "::1".
TEST(RoadOptionsTest, ServerAddressesAreHostAndPortOfAnHttpUrl) {
    const struct {
        const char* url;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"http://127.0.0.1:9118/", true, "127.0.0.1", 9118},
        {"http://game.example:80", true, "game.example", 80},
        {"http://[::1]:9200/", true, "::1", 9200},
        {"https://127.0.0.1:9118/", false, "", 0},
        {"http://127.0.0.1/", false, "", 0},
        {"http://127.0.0.1:0/", false, "", 0},
        {"http://127.0.0.1:70000/", false, "", 0},
        {"http://127.0.0.1:91x8/", false, "", 0},
        {"http://host:9118/path", false, "", 0},
        {"127.0.0.1:9118", false, "", 0},
    };
    for (const auto& c : cases) {
        std::string host;
        int port = 0;
        EXPECT_EQ(host::parseServerUrl(c.url, host, port), c.ok) << c.url;
        // The outputs are compared only for accepted addresses; what a refused one leaves in them
        // is not part of the contract.
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.url;
            EXPECT_EQ(port, c.port) << c.url;
        }
    }
}

TEST(RoadOptionsTest, UntilTimeoutAndServerOnTheCommandLine) {
    std::string error;
    auto options = host::parseHostOptions(
        {"--server", "http://127.0.0.1:9300/", "--until", "MainMenuScene", "--timeout", "5", "--print-road"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->road.serverHost, "127.0.0.1");
    EXPECT_EQ(options->road.serverPort, 9300);
    EXPECT_EQ(options->road.until, "MainMenuScene");
    EXPECT_DOUBLE_EQ(options->road.timeout(), 5);
    EXPECT_TRUE(options->road.printRoad);

    // The option under test stands first in each list, so bad[0] serves both as the case's label
    // and as the text its error must contain.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--server", "ftp://x:1/"}, {"--until"}, {"--timeout", "0"}, {"--timeout", "soon"}}) {
        // The string is shared by all cases. Without clearing it, the message left by "--timeout
        // 0" could satisfy the check for "--timeout soon", since both look for the same option
        // name.
        error.clear();
        EXPECT_FALSE(host::parseHostOptions(bad, error)) << bad[0];
        EXPECT_NE(error.find(bad[0]), std::string::npos) << error;
    }
}

// The chapter id is 110000 plus the chapter number, so "12-8" gives chapter 110012 and stage 8.
// Both numbers start at 1, chapter 1000 is too high, and trailing text or a leading minus is
// refused.
TEST(RoadOptionsTest, AStageIsAChapterAndAStageOfTheNormalStory) {
    const struct {
        const char* text;
        bool ok;
        int chapterId, stageId;
    } cases[] = {
        {"1-1", true, 110001, 1}, {"12-8", true, 110012, 8}, {"0-1", false, 0, 0},  {"1-0", false, 0, 0},
        {"1000-1", false, 0, 0},  {"1", false, 0, 0},        {"1-1x", false, 0, 0}, {"-1-1", false, 0, 0},
    };
    for (const auto& c : cases) {
        int chapter = 0, stage = 0;
        EXPECT_EQ(host::parseStage(c.text, chapter, stage), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(chapter, c.chapterId) << c.text;
            EXPECT_EQ(stage, c.stageId) << c.text;
        }
    }
    std::string error;
    auto options = host::parseHostOptions({"--stage", "1-1", "--seed", "42"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->road.active()) << "a stage alone plays the road";
    // No --timeout is given here, so this is the default that applies when a stage is set.
    EXPECT_DOUBLE_EQ(options->road.timeout(), 300) << "a battle's road waits longer than start-up";
    EXPECT_EQ(options->seed, 42);
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--stage", "one"}, {"--seed", "x"}, {"--seed"}}) {
        error.clear();
        EXPECT_FALSE(host::parseHostOptions(bad, error)) << bad[0];
        EXPECT_NE(error.find(bad[0]), std::string::npos) << error;
    }
}

} // namespace
