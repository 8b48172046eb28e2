/*
 * Checks widgets that show text: plain labels, editable entries and rich text made of elements.
 * Expected sizes, line breaks and positions are exact numbers, which hold because text measures
 * with the fixed advances described below, so a change to those advances changes most of them.
 * Most tests walk a table of cases, building new widgets for each and reading back size, text and
 * label position. The rich text tests share a small fixture that makes text elements and flattens
 * the laid-out lines into strings for comparison.
 */
#include "UiFixture.h"

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/RichElementImage.h"
#include "engine/ui/RichElementNewLine.h"
#include "engine/ui/RichElementText.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

#include <functional>

namespace uitest {
namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Size;
using engine::Vec2;
using namespace engine::ui;

// No font file exists here, so text measures with fixed advances: ASCII half
// the font size, other characters the full size, lines as tall as the size.
using TextWidgets = UiFixture;

// Sizes follow from the advances: "abc" at size 20 is 3 x 10 = 30 wide, two Chinese characters are
// 2 x 20 = 40, and the character map gives 4 cells of 12 = 48. Lengths count characters, so "体力"
// is 2 although it takes more bytes.
TEST_F(TextWidgets, TextWidgetsTakeTheExtentOfWhatTheyShow) {
    struct Case {
        const char* name;
        std::function<TextBase*()> make;
        Size size;
        size_t length;
    };
    const Case cases[] = {
        {"latin text", [] { return Text::create("abc", "fonts/none.ttf", 20); }, {30, 20}, 3},
        {"chinese text", [] { return Text::create("体力", "", 20); }, {40, 20}, 2},
        {"bitmap font", [] { return TextBMFont::create("010", "fonts/num.fnt"); }, {26, 22}, 3},
        {"character map", [] { return TextAtlas::create("1234", "pic/widgets.png", 12, 16, "0"); }, {48, 16}, 4},
    };
    for (const Case& c : cases) {
        TextBase* text = c.make();
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(text->getContentSize(), c.size) << c.name;
        EXPECT_EQ(text->getStringLength(), c.length) << c.name;
        // The label sits at the middle of the widget, so a size that is not passed on to the
        // label's position shows up here.
        EXPECT_EQ(text->getLabel()->getPosition(), Vec2(c.size.width / 2, c.size.height / 2)) << c.name;
        text->setString("");
        EXPECT_EQ(text->getContentSize().width, 0) << c.name << ": follows a new text";
    }
}

// Four characters of 20 need 80 on one line. An area 40 wide holds two of them, giving two lines
// of 20 that fill the 40 height exactly; adapting again drops the area and returns to 80 x 20.
TEST_F(TextWidgets, ASetSizeWrapsTheTextAndAdaptingAgainUndoesIt) {
    Text* text = Text::create("体力不足", "", 20);
    text->setTextAreaSize(Size(40, 40));
    EXPECT_EQ(text->getContentSize(), Size(40, 40));
    EXPECT_EQ(text->getLabel()->getLines(), (std::vector<std::string>{"体力", "不足"}));
    text->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(text->getContentSize(), Size(80, 20));
    EXPECT_EQ(text->getLabel()->getStringNumLines(), 1);
}

// The same table runs on both entry classes, so masking, limits and deletion must agree between
// them.
TEST_F(TextWidgets, EntriesMaskAndLimitByCharacterNotByte) {
    struct Case {
        const char* name;
        std::function<void(TextEntry*)> act;
        // The stored string and the displayed one are checked apart: a mask changes only the
        // second, a placeholder appears only in the second, and a limit cuts both.
        std::string text, shown;
    };
    const Case cases[] = {
        {"masked latin",
         [](TextEntry* e) {
             e->setPasswordEnabled(true);
             e->setString("abc");
         },
         "abc", "***"},
        {"masked chinese",
         [](TextEntry* e) {
             e->setPasswordEnabled(true);
             e->setString("密码");
         },
         "密码", "**"},
        {"own mask",
         [](TextEntry* e) {
             e->setPasswordEnabled(true);
             e->setPasswordStyleText("●");
             e->setString("ab");
         },
         "ab", "●●"},
        {"cut to the limit",
         [](TextEntry* e) {
             e->setMaxLength(3);
             e->setString("中文输入法");
         },
         "中文输", "中文输"},
        {"typed past the limit",
         [](TextEntry* e) {
             e->setMaxLength(3);
             // Typing arrives one character at a time. The first three fill the limit, mixing
             // one-byte and multi-byte characters, and the fourth is dropped without disturbing
             // them.
             for (const char* s : {"中", "a", "文", "输"}) e->insertText(s);
         },
         "中a文", "中a文"},
        {"a limit set later cuts the text",
         [](TextEntry* e) {
             e->setString("名字很长");
             e->setMaxLength(2);
         },
         "名字", "名字"},
        {"delete backward takes a whole character",
         [](TextEntry* e) {
             e->setString("中文");
             e->deleteBackward();
         },
         "中", "中"},
        {"empty shows the placeholder", [](TextEntry* e) { e->setString(""); }, "", "请输入"},
    };
    for (const Case& c : cases) {
        // The casts give both pointers one type, which the braced list needs. Entries are made
        // anew for each case, so a mask or limit from one case can't reach the next.
        for (TextEntry* entry : {static_cast<TextEntry*>(TextField::create("请输入", "", 20)),
                                 static_cast<TextEntry*>(EditBox::create(Size(200, 40), "pic/button.png"))}) {
            // The edit box is created without a placeholder, so it is set here for both; the last
            // case depends on it.
            entry->setPlaceHolder("请输入");
            c.act(entry);
            EXPECT_EQ(entry->getString(), c.text) << c.name;
            EXPECT_EQ(entry->getDisplayedText(), c.shown) << c.name;
        }
    }
}

TEST_F(TextWidgets, EntriesShowPlaceholderColoursAndReportTyping) {
    TextField* field = put(TextField::create("名字", "", 20), {300, 300}, "field");
    field->setPlaceHolderColor(Color4B(128, 128, 128, 255));
    field->setTextColor(Color4B(27, 27, 27, 255));
    std::vector<TextEntry::EventType> events;
    field->addEventListener([&](engine::Ref*, TextEntry::EventType type) { events.push_back(type); });
    // With no text entered the label carries the placeholder's colour, even though the text colour
    // was set after it. The width is that of "名字", 2 x 20 = 40.
    EXPECT_EQ(field->getLabel()->getTextColor(), Color4B(128, 128, 128, 255));
    EXPECT_EQ(field->getContentSize(), Size(40, 20)) << "sized by the placeholder";

    // The tap gives the field input focus and must come before the typing, as the event list
    // expects the attach first.
    touch->tap({300, 300});
    field->insertText("ab");
    field->deleteBackward();
    EXPECT_EQ(field->getLabel()->getTextColor(), Color4B(27, 27, 27, 255));
    // "ab" less its last character leaves "a", one Latin advance of 10, and the colour has
    // switched to that of entered text.
    EXPECT_EQ(field->getContentSize(), Size(10, 20));
    EXPECT_EQ(
        events,
        (std::vector<TextEntry::EventType>{TextEntry::EventType::ATTACH_WITH_IME, TextEntry::EventType::INSERT_TEXT,
                                           TextEntry::EventType::DELETE_BACKWARD}));

    EditBox* box = EditBox::create(Size(460, 100), "pic/button.png");
    // At size 40 "code" measures 80 x 40, far from the box's own size, so a box that adapted to
    // its text would fail the next check.
    box->setFontSize(40);
    box->setText("code");
    EXPECT_EQ(box->getContentSize(), Size(460, 100)) << "an edit box keeps its size";
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(460, 100));
    // The text starts at the left margin and is centred only vertically, 100 / 2 = 50.
    EXPECT_EQ(box->getLabel()->getPosition(), Vec2(EditBox::kTextMargin, 50));
}

class Rich : public UiFixture {
protected:
    RichElementText* text(const std::string& s, float size, const Color3B& color = Color3B::WHITE) {
        return RichElementText::create(1, color, 255, s, "fonts/heiti.ttf", size);
    }
    // Joins each line's labels into one string and writes "[img]" for a node that is not a label,
    // so wrapping and element order can be compared in one go.
    static std::vector<std::string> lineTexts(const RichText* rich) {
        std::vector<std::string> lines;
        for (const auto& line : rich->getLines()) {
            std::string s;
            for (engine::Node* n : line) {
                if (auto* l = dynamic_cast<engine::Label*>(n))
                    s += l->getString();
                else
                    s += "[img]";
            }
            lines.push_back(s);
        }
        return lines;
    }
};

TEST_F(Rich, TheContentSizeComesFromTheElements) {
    RichText* rich = RichText::create();
    rich->pushBackElement(text("ab", 20));
    rich->pushBackElement(RichElementImage::create(2, Color3B::WHITE, 255, "pic/icon.png"));
    rich->pushBackElement(text("中", 24, Color3B(255, 0, 0)));
    // Widths add up to 20 for "ab", 20 for the picture and 24 for the larger character, 64 in all.
    // The height is that of the tallest element, not a sum.
    EXPECT_EQ(rich->getContentSize(), Size(64, 30)) << "one line, as tall as the picture";

    rich->pushBackElement(RichElementNewLine::create(3));
    rich->pushBackElement(text("cd", 10));
    // The second line is 10 tall and 10 wide: heights add to 30 + 10 = 40, while the width stays
    // that of the widest line.
    EXPECT_EQ(rich->getContentSize(), Size(64, 40));
    // Stops the test on a wrong layout, because the checks below index straight into these lines
    // and cast the third node to a label.
    ASSERT_EQ(lineTexts(rich), (std::vector<std::string>{"ab[img]中", "cd"}));
    const auto& lines = rich->getLines();
    // Positions count up from the bottom of the whole text, so the first line rests at 10, on top
    // of the second line's height.
    EXPECT_EQ(lines[0][0]->getPosition(), Vec2(0, 10)) << "lines share their bottom";
    EXPECT_EQ(lines[0][1]->getPosition(), Vec2(20, 10));
    EXPECT_EQ(lines[0][2]->getPosition(), Vec2(40, 10));
    EXPECT_EQ(static_cast<engine::Label*>(lines[0][2])->getTextColor(), Color4B(255, 0, 0, 255));
    EXPECT_EQ(lines[1][0]->getPosition(), Vec2(0, 0));

    rich->removeElement(3);
    // The argument is an index: the first call removes the line break, "cd" moves down to index 3,
    // and the second call removes that. Without the second call "cd" would join the first line and
    // widen it to 74.
    rich->removeElement(3);
    EXPECT_EQ(rich->getContentSize(), Size(64, 30));
}

TEST_F(Rich, AFixedWidthWrapsChineseAnywhereAndLatinBetweenWords) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // At size 20 a width of 50 holds two Chinese characters (40) but not three (60). "hello " with
    // its space fills 60 exactly and still fits. A word too long for any line is split after 5 x
    // 10 = 50, and the last case breaks only at the newline.
    const Case cases[] = {
        {"chinese", "体力不足请购买", 50, {"体力", "不足", "请购", "买"}},
        {"latin words", "hello world", 60, {"hello ", "world"}},
        {"a word longer than the line", "abcdefgh", 50, {"abcde", "fgh"}},
        {"a break inside the text", "ab\ncd", 100, {"ab", "cd"}},
    };
    for (const Case& c : cases) {
        RichText* rich = RichText::create();
        // A set size makes the text wrap at that width instead of growing with its elements.
        rich->setContentSize(Size(c.width, 100));
        rich->pushBackElement(text(c.text, 20));
        EXPECT_EQ(lineTexts(rich), c.lines) << c.name;
        EXPECT_EQ(rich->getContentSize(), Size(c.width, 100)) << c.name << ": the size stays as set";
        // The text's own height is kept apart from the set size: four lines give 80 inside a box
        // of 100.
        EXPECT_EQ(rich->getTextSize().height, 20.0f * c.lines.size()) << c.name;
        // The first line's bottom is at 100 - 20 = 80, however many lines follow.
        EXPECT_EQ(rich->getLines()[0][0]->getPosition().y, 80) << c.name << ": from the top edge";
    }
}

} // namespace
} // namespace uitest
