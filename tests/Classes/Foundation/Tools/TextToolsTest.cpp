// Text, number and time helpers: tables of cases.

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include <limits>

#include "Classes/Foundation/Tools/VornTools.h"

namespace {

// The second argument is a set of single characters, each of which splits. Empty pieces are
// dropped, so doubled or trailing delimiters leave no trace and a text of delimiters alone gives
// an empty list.
TEST(TextTools, SpliteString) {
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a,b,", ",", {"a", "b"}},
        {"a,,b", ",", {"a", "b"}},
        {"a;b,c", ",;", {"a", "b", "c"}},
        {"abc", ",", {"abc"}},
        {"", ",", {}},
        {",,,", ",", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornTools::SpliteString(c.text, c.delimiters), c.pieces) << c.text;
}

TEST(TextTools, Replace) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    // The search resumes after the inserted text. In the third case "aa" becomes "aab" and the
    // leftover "a" follows; searching the insertion again would find "aa" without end.
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b+c"}, {"aaaa", "aa", "b", "bb"}, // left to right, no overlap
        {"aaa", "aa", "aab", "aaba"}, // replacements are not searched again
        {"abc", "", "x", "abc"}, // empty pattern: unchanged
        {"abc", "zz", "x", "abc"},    {"", "a", "b", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(VornTools::Replace(c.text, c.from, c.to), c.expected) << c.text;
}

TEST(TextTools, HexAndColours) {
    EXPECT_EQ(VornTools::hexstring2Int("ff"), 255);
    EXPECT_EQ(VornTools::hexstring2Int("1A"), 26);
    EXPECT_EQ(VornTools::hexstring2Int("1-"), 16); // unknown characters add nothing but still shift
    EXPECT_EQ(VornTools::string2Color3B("#FF8000"), engine::Color3B(255, 128, 0));
    // Colour channels the text doesn't reach are 0, and an empty string gives black.
    EXPECT_EQ(VornTools::string2Color3B("#12"), engine::Color3B(0x12, 0, 0));
    EXPECT_EQ(VornTools::string2Color3B(""), engine::Color3B(0, 0, 0));
    // Text that is already UTF-8 comes back unchanged.
    EXPECT_EQ(VornTools::GBKToUTF8("金币"), "金币");
    // The explicit length keeps the bytes after the NUL in the expected string.
    EXPECT_EQ(VornTools::vectorToString({'a', 0, 'b'}), std::string("a\0b", 3));
}

TEST(TextTools, RichText) {
    using P = RichTextPart;
    // White is the colour of text outside markup, and line breaks carry it too.
    const engine::Color3B white = engine::Color3B::WHITE, red(255, 0, 0);
    struct Case {
        const char* text;
        std::vector<RichTextPart> parts;
    };
    const Case cases[] = {
        {"ab{#FF0000|cd}{hh}ef",
         {{P::Text, "ab", white}, {P::Text, "cd", red}, {P::LineBreak, "", white}, {P::Text, "ef", white}}},
        {"{}x", {{P::Text, "x", white}}},
        {"a{#FF0000}b", {{P::Text, "a", white}, {P::Text, "b", white}}}, // no text piece: nothing
        {"a{#FF0000|b", {{P::Text, "a{#FF0000|b", white}}}, // unclosed markup is text
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornTools::string2RichText(c.text), c.parts) << c.text;

    // Long runs inside and outside markup must come through whole, without being cut to some
    // buffer size.
    std::string longRun(5000, 'x');
    auto parts = VornTools::string2RichText(longRun + "{#00FF00|" + longRun + "}");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].text.size(), 5000u);
}

TEST(TextTools, Rewards) {
    // A field missing from an entry reads as 0, here the count of the second reward.
    EXPECT_EQ(VornTools::string2Rewards(R"([{"mainType":5,"subType":1,"count":100},{"mainType":6,"subType":10001}])"),
              (std::vector<Reward>{{5, 1, 100}, {6, 10001, 0}}));
    EXPECT_TRUE(VornTools::string2Rewards("").empty());
    EXPECT_TRUE(VornTools::string2Rewards("[{").empty());
    // The list form needs an array at the top; a single object gives no rewards.
    EXPECT_TRUE(VornTools::string2Rewards(R"({"mainType":5})").empty());
    EXPECT_EQ(VornTools::string2Reward(R"({"mainType":8,"subType":61011,"count":1})"), (Reward{8, 61011, 1}));
    // Text that can't be parsed gives type 1 with count 0, not an all-zero reward, so a caller
    // can't recognise failure by a main type of 0.
    EXPECT_EQ(VornTools::string2Reward("nope"), (Reward{1, 0, 0}));
    // Counts beyond the int range saturate (they were undefined conversions).
    EXPECT_EQ(VornTools::string2Reward(R"({"mainType":5,"subType":1,"count":1e12})"), (Reward{5, 1, 2147483647}));
    // The smallest int is written as a subtraction because 2147483648 doesn't fit an int before
    // the minus is applied.
    EXPECT_EQ(VornTools::string2Reward(R"({"mainType":5,"subType":1,"count":-1e12})"), (Reward{5, 1, -2147483647 - 1}));
    // 4294967295 is 2^32 - 1, which would turn into -1 if the count wrapped instead of saturating.
    EXPECT_EQ(VornTools::string2Reward(R"({"mainType":5,"subType":1,"count":4294967295})"), (Reward{5, 1, 2147483647}));
}

TEST(TextTools, CompactLists) {
    EXPECT_EQ(VornTools::stringToVectorInt("1;2;;30"), (std::vector<int>{1, 2, 30}));
    // The last pair wins for a repeated key, so 1 maps to 30, and a piece without a colon is
    // skipped.
    EXPECT_EQ(VornTools::stringToMapIntInt("1:10,2:20,1:30,bad"), (std::map<int, int>{{1, 30}, {2, 20}}));
    EXPECT_EQ(VornTools::stringToVec2("12.5,40"), engine::Vec2(12.5f, 40.0f));
    // A missing second number is 0.
    EXPECT_EQ(VornTools::stringToVec2("7"), engine::Vec2(7.0f, 0.0f));
    EXPECT_EQ(VornTools::stringToVectorInt("99999999999;-99999999999"),
              (std::vector<int>{2147483647, -2147483647 - 1}));
    EXPECT_EQ(VornTools::stringToMapIntInt("99999999999:1"), (std::map<int, int>{{2147483647, 1}}));
}

TEST(NumberTools, Units) {
    struct Case {
        int value;
        const char* plain;
        const char* ttf;
    };
    // The unit changes at 10000 and at 100000000, and trailing zeros are dropped. The scaled value
    // is rounded: 99999 is 9.9999 units and prints as 10, the same as 100000.
    const Case cases[] = {
        {0, "0", "0"},
        {9999, "9999", "9999"},
        {10000, "1w", "1万"},
        {15000, "1.5w", "1.5万"},
        {25000, "2.5w", "2.5万"},
        {99999, "10w", "10万"},
        {100000, "10w", "10万"},
        {123456789, "1.23y", "1.23亿"},
        {100000000, "1y", "1亿"},
        {-5, "-5", "-5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VornTools::numToString(c.value), c.plain) << c.value;
        EXPECT_EQ(VornTools::numToStringForTTF(c.value), c.ttf) << c.value;
    }
}

TEST(NumberTools, TruncationTowardZeroSaturatesOutsideTheIntRange) {
    struct Case {
        double value;
        int truncated;
    };
    // Casting a NaN or an out-of-range double to int is undefined in C++, so these inputs need
    // fixed answers: NaN gives 0 and the others the nearest int limit.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {1e12, 2147483647},
        {-1e12, -2147483647 - 1},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(VornTools::truncateToInt(c.value), c.truncated) << c.value;
}

TEST(NumberTools, DigitsAndRounding) {
    struct Case {
        int value, digits, rounded;
    };
    // digits is how many leading digits survive. 12500 with 2 is 12.5 thousands and rounds to 13,
    // halves going away from zero for negatives too. 999 carries into a fourth digit, and 99 has
    // fewer than three digits, so it stays.
    const Case cases[] = {
        {12345, 2, 12000}, {12500, 2, 13000},           {99, 3, 99}, {999, 2, 1000}, {-12500, 2, -13000},
        {0, 1, 0},         {2147483647, 3, 2147483647}, // 2150000000 does not fit: the largest int
    };
    for (const auto& c : cases) EXPECT_EQ(VornTools::roundInt(c.value, c.digits), c.rounded) << c.value;
    EXPECT_EQ(VornTools::getNumLength(0), 1);
    EXPECT_EQ(VornTools::getNumLength(-123), 3);
    // The smallest int has no positive counterpart in int, so its ten digits can't be counted by
    // simply negating it.
    EXPECT_EQ(VornTools::getNumLength(-2147483647 - 1), 10);
    EXPECT_EQ(VornTools::getBitTrueCount(0xF0F), 8);
    // All 32 bits of -1 are set, so the sign bit has to be counted too.
    EXPECT_EQ(VornTools::getBitTrueCount(-1), 32);
}

TEST(NumberTools, Expressions) {
    struct Case {
        const char* expression;
        float value;
    };
    // Equal operators group from the left: 10-4-3 is 6 - 3 = 3, not 10 - 1 = 9, and 8/4/2 is 1,
    // not 4. With 0 for the missing operand, "-3+5" is 0 - 3 + 5 = 2.
    const Case cases[] = {
        {"2+3*4", 14},   {"(2+3)*4", 20}, {"10-4-3", 3},
        {"8/4/2", 1},    {"1.5*2", 3},    {"((1+2)*(3+1))", 12}, // nested groups
        {"2*(3+4", 14}, // an unclosed group runs to the end
        {"-3+5", 2}, // a missing operand is 0
        {"3+", 3},       {"", 0},         {"abc", 0},
        {" 7 * 6 ", 42},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(VornTools::cal(c.expression), c.value) << c.expression;
    // Two hundred digits exceed the float range of about 3.4e38. The check accepts infinity but
    // fails on NaN.
    std::string longNumber(200, '1');
    EXPECT_GT(VornTools::cal(longNumber + "+1"), 1e38f);
}

TEST(NumberTools, RandomNumInRange) {
    for (int i = 0; i < 20; ++i) {
        int n = VornTools::getRandomNum(3, 5);
        // Both bounds belong to the range.
        EXPECT_TRUE(n >= 3 && n <= 5);
    }
    EXPECT_EQ(VornTools::getRandomNum(4, 4), 4);
    // A reversed range gives the first argument.
    EXPECT_EQ(VornTools::getRandomNum(9, 1), 9);
}

// Fixes the time zone for tests that depend on local days, then puts the process environment back,
// because TZ is shared with every other test in the program.
class LocalTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        // Copied into a string, since setenv may invalidate the pointer that getenv returned.
        m_saved = old ? old : "";
        // Tells an unset TZ from an empty one, which m_saved alone can't.
        m_had = old != nullptr;
        // POSIX counts offsets west of Greenwich as positive, so -8 means eight hours ahead of
        // UTC. tzset() must follow for the C library to pick up the change.
        setenv("TZ", "CST-8", 1); // UTC+8 without daylight saving
        tzset();
    }
    void TearDown() override {
        if (m_had)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // 2026-03-10 00:00:00 local time.
    static constexpr int kMidnight = 1773072000;

private:
    std::string m_saved;
    bool m_had = false;
};

TEST_F(LocalTime, ClockStrings) {
    // 3725 seconds are 1 h, 2 min and 5 s. Style 1 shows hours without padding, style 2 folds them
    // into 62 minutes, and an unknown style gives an empty string.
    EXPECT_EQ(VornTools::timestampToString(3725, 1), "1:02:05");
    EXPECT_EQ(VornTools::timestampToString(3725, 2), "62:05");
    EXPECT_EQ(VornTools::timestampToString(0, 1), "0:00:00");
    EXPECT_EQ(VornTools::timestampToString(3725, 3), "");
}

TEST_F(LocalTime, NewDay) {
    // Local midnight is 16:00 UTC, so these two times share a local day but fall on different UTC
    // days; comparing UTC dates would fail here.
    EXPECT_FALSE(VornTools::checkNewDay(kMidnight + 60, kMidnight + 86399));
    EXPECT_TRUE(VornTools::checkNewDay(kMidnight - 60, kMidnight + 60)); // 23:59 -> 00:01
    EXPECT_TRUE(VornTools::checkNewDay(kMidnight, kMidnight + 40 * 86400)); // a later month
}

TEST_F(LocalTime, RefreshPoints) {
    // Points are seconds after local midnight.
    const std::vector<int> points = {0, 43200}; // midnight and noon
    struct Case {
        const char* name;
        int last, now;
        bool due;
    };
    // A refresh is due when a point lies after last and not later than now. Reaching noon exactly
    // is due, while a last refresh at exactly noon already covers it. A clock that went back is
    // not due.
    const Case cases[] = {
        {"same morning", kMidnight + 3600, kMidnight + 7200, false},
        {"across noon", kMidnight + 3600, kMidnight + 43200, true},
        {"refreshed at noon, afternoon", kMidnight + 43200, kMidnight + 50000, false},
        {"across midnight", kMidnight + 80000, kMidnight + 86400 + 10, true},
        {"evening to next morning before midnight", kMidnight + 50000, kMidnight + 86399, false},
        {"more than a day", kMidnight + 100, kMidnight + 100 + 86401, true},
        {"clock went back", kMidnight + 50000, kMidnight + 40000, false},
    };
    for (const auto& c : cases) EXPECT_EQ(VornTools::timeOverTimePoint(c.last, c.now, points), c.due) << c.name;
    EXPECT_FALSE(VornTools::timeOverTimePoint(kMidnight + 10, kMidnight + 50000, {}));
    // Without points the elapsed time decides: 89990 seconds is more than a day, while the 49990
    // above is less.
    EXPECT_TRUE(VornTools::timeOverTimePoint(kMidnight + 10, kMidnight + 90000, {}));
}

TEST(GridTools, FormationPositions) {
    // These positions fit columns of three filled from the top, 150 apart: slot 4 is x = 75 + 150
    // * (4 / 3) = 225 and y = 510 - 150 * (4 % 3) = 360.
    EXPECT_EQ(VornTools::getHeroGridPos(0), engine::Vec2(75, 510));
    EXPECT_EQ(VornTools::getHeroGridPos(4), engine::Vec2(225, 360));
    EXPECT_EQ(VornTools::getHeroGridPos(5), engine::Vec2(225, 210));
    struct Case {
        int slot, camp;
        engine::Vec2 pos;
    };
    // Camp 4 mirrors camp 1 across a width of 1280: slot 0 is at 1280 - 200 = 1080. Camp 2 has no
    // grid and gives the origin.
    const Case cases[] = {
        {0, 1, {200, 460}},  {1, 1, {150, 360}},  {4, 1, {350, 360}}, {5, 1, {400, 260}},
        {0, 4, {1080, 460}}, {1, 4, {1130, 360}}, {4, 4, {930, 360}}, {1, 2, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornTools::getPVPHeroGridPos(c.slot, c.camp), c.pos) << c.slot << "/" << c.camp;
}

TEST(GridTools, Intersection) {
    EXPECT_EQ(VornTools::calIntersection({0, 0, 10, 10}, {5, 5, 10, 10}), engine::Rect(5, 5, 5, 5));
    engine::Rect apart = VornTools::calIntersection({0, 0, 10, 10}, {20, 0, 5, 5});
    // Rectangles that don't meet give a negative width, so callers must check the size before
    // using the result.
    EXPECT_LT(apart.size.width, 0.0f);
}

TEST(Toasts, GoThroughTheInstalledHook) {
    VornTools::addToast(7); // no hook yet: nothing happens
    std::vector<int> shown;
    VornTools::setToastHook([&](int code) { shown.push_back(code); });
    VornTools::addToast(1001);
    // The hook outlives the test while the lambda refers to the local vector, so it has to be
    // removed before shown goes out of scope. That code 1002 isn't recorded proves the removal.
    VornTools::setToastHook(nullptr);
    VornTools::addToast(1002);
    EXPECT_EQ(shown, (std::vector<int>{1001}));
}

} // namespace
