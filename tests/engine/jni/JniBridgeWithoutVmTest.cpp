// The bridge as the desktop host sees it: no Java VM at all.

#include "engine/base/Log.h"
#include "engine/platform/jni/JniBridge.h"

#include <gtest/gtest.h>

namespace {

using engine::JniBridge;

// JNI looks classes up by a name with slashes instead of dots.
constexpr const char* kHost = "velmo/Pellumet/MainScene";

TEST(JniBridgeWithoutVm, EveryLookupAndCallFailsQuietly) {
    ASSERT_EQ(JniBridge::getJavaVM(), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(JniBridge::getEnv(), nullptr);
    EXPECT_FALSE(JniBridge::findStaticMethod(kHost, "getChannel", "()Ljava/lang/String;"));
    EXPECT_FALSE(JniBridge::callStaticVoid(kHost, "moreGame"));
    EXPECT_FALSE(JniBridge::callStaticVoid(kHost, "Pay", "order"));
    EXPECT_EQ(JniBridge::callStaticInt(kHost, "SecondEnsure"), std::nullopt);
    EXPECT_EQ(JniBridge::callStaticString(kHost, "getChannel"), std::nullopt);
    EXPECT_EQ(JniBridge::callStaticString(kHost, "commonJni", "x"), std::nullopt);
    EXPECT_EQ(JniBridge::toUtf8(nullptr, nullptr), "");
    EXPECT_EQ(JniBridge::newJavaString(nullptr, "x"), nullptr);
    // The six are the lookup and the five calls that name the host class. Asking for the
    // environment and converting with a null one do not add this message.
    EXPECT_EQ(log.count("no Java VM"), 6u);
    EXPECT_TRUE(log.contains("velmo/Pellumet/MainScene.getChannel()Ljava/lang/String;"));
}

// Valid rows are checked in both directions, broken ones only from UTF-8 to UTF-16.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Text that must survive both ways unchanged, where Java's modified UTF-8
// would not (NUL, characters beyond U+FFFF).
TEST(JniBridgeWithoutVm, ValidTextConvertsBothWaysUnchanged) {
    // The explicit length keeps the text after the NUL, which a plain literal would lose. A
    // character beyond U+FFFF takes four bytes but two UTF-16 units, so that row turns 8 bytes
    // into 4 units.
    const Utf8Case cases[] = {
        {"empty", "", u""},
        {"ascii", "10000000", u"10000000"},
        {"nul inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two and three bytes", "\xC3\xA9\xE7\x99\xBB\xE5\xBD\x95", u"\u00E9\u767B\u5F55"},
        {"beyond U+FFFF", "\xF0\x9F\x98\x80\xF0\x9D\x84\x9E", u"\U0001F600\U0001D11E"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"last before surrogates", "\xED\x9F\xBF", u"\uD7FF"},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JniBridge::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(JniBridge::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(JniBridgeWithoutVm, InvalidUtf8BecomesReplacementCharacters) {
    // Each byte that cannot belong to a valid sequence gets its own U+FFFD: ED A0 80 gives three,
    // and the unfinished E6 B8 gives two. Valid text on either side is kept.
    const Utf8Case cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"modified UTF-8 NUL", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"overlong slash", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short", "x\xE6\xB8", u"x\uFFFD\uFFFD"},
        {"not a lead byte", "\xFF", u"\uFFFD"},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JniBridge::utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(JniBridgeWithoutVm, LoneSurrogatesBecomeReplacementCharacters) {
    // A lone surrogate has no UTF-8 form and becomes EF BF BD, which is U+FFFD. The literals are
    // split because a hex escape runs on over hex digits, so "\xBDa" would take the a as part of
    // the number.
    const std::pair<std::u16string, std::string> cases[] = {
        {std::u16string(1, u'\xD83D'), "\xEF\xBF\xBD"},
        {std::u16string(1, u'\xDE00') + u"a",
         "\xEF\xBF\xBD"
         "a"},
        {u"a" + std::u16string(1, u'\xD83D') + u"b",
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const auto& [utf16, utf8] : cases) EXPECT_EQ(JniBridge::utf16ToUtf8(utf16), utf8);
}

} // namespace
