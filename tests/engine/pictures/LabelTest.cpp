/*
 * Checks how labels break text into lines and which content size results, for fixed advances, a
 * real font face, bitmap fonts and character maps. The tests need no scene and draw nothing: they
 * create a label, change its text or effects, and read the lines and sizes back. Process-wide
 * state is reset around each test, and the search paths are set anew.
 */
#include "support/ProcessState.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/FontMetrics.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

namespace {

class Labels : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the paths are set, so that it cannot undo them.
        enginetest::resetProcessState();
        engine::FileUtils::getInstance()->setSearchPaths(
            {QM_TESTS_DIR "/engine/pictures/fixtures", "/usr/share/fonts/truetype/dejavu"});
    }
    void TearDown() override { enginetest::resetProcessState(); }
};

using Lines = std::vector<std::string>;

// Without the font file every ASCII character is half the size wide and every
// other one the full size, and a line is one size high.
TEST_F(Labels, FixedAdvanceLayoutWithoutAFontFile) {
    struct Case {
        const char* name;
        const char* text;
        float width; // 0: no wrapping
        Lines lines;
        float contentWidth, contentHeight;
    };
    // At size 20 an ASCII character is 10 wide and a Chinese one 20. "攻击 +10%" takes 2 * 20 + 5 *
    // 10 = 90, so it just fits 90 and breaks at 60, where the space is dropped. With a wrap width
    // the content width is that width, not the widest line: "Hello" takes 50 but the label reports
    // 60. A closing newline adds an empty line, hence 3 * 20 = 60 high.
    const Case cases[] = {
        {"one line", "Hello", 0, {"Hello"}, 50, 20},
        {"chinese", "你好", 0, {"你好"}, 40, 20},
        {"newlines", "ab\ncd\n", 0, {"ab", "cd", ""}, 20, 60},
        {"wrap between words", "Hello World", 60, {"Hello", "World"}, 60, 40},
        {"wrap chinese anywhere", "你好世界", 50, {"你好", "世界"}, 50, 40},
        {"cut a long word", "abcdefghij", 35, {"abc", "def", "ghi", "j"}, 35, 80},
        {"mixed fits", "攻击 +10%", 90, {"攻击 +10%"}, 90, 20},
        {"mixed wraps at the space", "攻击 +10%", 60, {"攻击", "+10%"}, 60, 40},
        {"empty", "", 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        // A height of 0 leaves the height to the number of lines.
        engine::Label* l = engine::Label::createWithTTF(c.text, "fonts/missing.ttf", 20, engine::Size(c.width, 0));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getLines(), c.lines) << c.name;
        EXPECT_FLOAT_EQ(l->getContentSize().width, c.contentWidth) << c.name;
        EXPECT_FLOAT_EQ(l->getContentSize().height, c.contentHeight) << c.name;
    }
}

TEST_F(Labels, FixedDimensionsAndEffectsKeepTheirSettings) {
    engine::Label* l =
        engine::Label::createWithSystemFont("x", "Arial", 24, engine::Size(200, 50), engine::TextHAlignment::CENTER);
    EXPECT_EQ(l->getContentSize(), engine::Size(200, 50));
    EXPECT_EQ(l->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    l->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    l->enableShadow();
    EXPECT_EQ(l->getOutlineSize(), 2);
    EXPECT_TRUE(l->isShadowEnabled());
    l->disableEffect();
    EXPECT_EQ(l->getOutlineSize(), 0);
    l->setString("a much longer text than before");
    EXPECT_EQ(l->getContentSize(), engine::Size(200, 50)) << "given dimensions stay";
    // The longer text wraps inside the given width of 200, though the box does not grow with it.
    EXPECT_GT(l->getStringNumLines(), 1);
}

TEST_F(Labels, FreeTypeMetricsWhenTheFontExists) {
    // An assertion, not a skip: the test fails on a machine where this font is not found.
    ASSERT_TRUE(engine::FontMetrics::getInstance()->hasFace("DejaVuSans.ttf"));
    engine::Label* wide = engine::Label::createWithTTF("WWW", "DejaVuSans.ttf", 20);
    engine::Label* thin = engine::Label::createWithTTF("iii", "DejaVuSans.ttf", 20);
    // Fixed advances would make both three-letter texts 30 wide, so a difference shows that the
    // face was used.
    EXPECT_GT(wide->getContentSize().width, thin->getContentSize().width) << "real glyph advances differ";
    EXPECT_GT(thin->getContentSize().width, 0);
    EXPECT_GT(wide->getContentSize().height, 20.0f) << "the face's line height, with its line gap";
}

TEST_F(Labels, BitmapFontsAndCharacterMaps) {
    engine::Label* bm = engine::Label::createWithBMFont("fonts/digits.fnt", "10+");
    ASSERT_NE(bm, nullptr);
    // The sum of the three glyphs' advances from the font file.
    EXPECT_FLOAT_EQ(bm->getContentSize().width, 10 + 15 + 12);
    EXPECT_FLOAT_EQ(bm->getContentSize().height, 30);
    bm->setString("1\n1");
    EXPECT_FLOAT_EQ(bm->getContentSize().height, 60);

    engine::Label* atlas = engine::Label::createWithCharMap("pic/small.png", 14, 20, '0');
    atlas->setString("1234");
    // Four cells of 14 make 56, and one row is 20 high.
    EXPECT_EQ(atlas->getContentSize(), engine::Size(56, 20));

    engine::LogCapture log;
    EXPECT_EQ(engine::Label::createWithBMFont("fonts/none.fnt", "1"), nullptr);
    // Text without a "common" line is rejected as a whole, and the log names the file passed in.
    EXPECT_EQ(engine::BMFontConfiguration::parse("info size=3\n", "broken.fnt"), nullptr);
    EXPECT_TRUE(log.contains("broken.fnt: no \"common\" line"));
}

} // namespace
