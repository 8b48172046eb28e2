/*
 * Runs argument lists through host::parseHostOptions and checks both outcomes: lists that must
 * parse, lists that must be refused with a given message, and one full list whose parsed drawing
 * fields are read back.
 */
#include "host/desktop/HostOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderOptions, TheDrawingOptionsParseOrSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        // Matched as a substring, so the parser may put more text around it.
        const char* error; // empty: parses
    };
    const Case cases[] = {
        {{"--window", "--window-size", "800x600", "--log-input"}, ""},
        {{"--screenshot", "shots", "--screenshot-every", "30", "--screenshot-at", "1,5,90"}, ""},
        {{"--test-card", "--pause-at", "3", "--frames", "10"}, ""},
        {{"--window-size", "800"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--window-size", "0x600"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--screenshot-at", "3,,4"}, "--screenshot-at needs frame numbers"},
        {{"--screenshot-at", "0"}, "--screenshot-at needs frame numbers"},
        {{"--screenshot-every", "-2"}, "--screenshot-every needs a whole number"},
        {{"--pause-at"}, "--pause-at needs a value"},
        {{"--screenshot"}, "--screenshot needs a value"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto options = host::parseHostOptions(c.args, error);
        // An empty expectation means the list must parse; the parser's own message is then printed
        // only if it does not.
        if (*c.error == '\0') {
            EXPECT_TRUE(options) << c.args[0] << ": " << error;
        } else {
            EXPECT_FALSE(options) << c.args[0];
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    std::string error;
    auto options =
        host::parseHostOptions({"--window-size", "800x600", "--screenshot", "d", "--screenshot-at", "1,5"}, error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->render.windowWidth, 800);
    EXPECT_EQ(options->render.windowHeight, 600);
    // The comma list ends up as a set of frame numbers, so "1,5" gives {1, 5}. The table above
    // shows that an empty item ("3,,4") and frame 0 are refused.
    EXPECT_EQ(options->render.screenshotAt, (std::set<unsigned long>{1, 5}));
    EXPECT_TRUE(options->render.draws()) << "screenshots draw off-screen";
    // Dereferenced without a check because this list must parse. A frame count alone leaves
    // draws() false, while --screenshot above makes it true without --window.
    EXPECT_FALSE(host::parseHostOptions({"--frames", "3"}, error)->render.draws()) << "nothing asks to draw";
}

} // namespace
