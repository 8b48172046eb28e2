/*
 * Builds a single layout holding nine kinds of widget and checks, through each widget's own
 * getters, that the values written in the JSON arrived. The props travel from JSON text through
 * the layout parser and builder into live nodes, which the test then finds again by their
 * one-letter names. This relies on the fixture, which registers the widget readers and sets the
 * asset search path before the test body runs.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace {

class WidgetReadersTest : public uitest::UiFixture {
protected:
    // The text is pasted between the brackets of the root's children array, so it must be a
    // comma-separated list of JSON objects without brackets of its own; an empty string gives a
    // root with no children.
    engine::Node* build(const std::string& children) {
        const std::string json = R"({"format": "quillmere-layout", "version": 1,
            "root": {"type": "Node", "name": "root", "children": [)" +
            children + "]}}";
        auto doc = engine::LayoutReader::parse(json, "widgets");
        // A text that does not parse comes back as null instead of being dereferenced, so the
        // caller's assertion on the root reports a broken layout.
        return doc ? engine::LayoutReader::build(*doc) : nullptr;
    }
};

TEST_F(WidgetReadersTest, WidgetPropsReachTheWidgets) {
    engine::Node* root = build(R"(
        {"type": "Button", "name": "b", "size": [200, 80],
         "props": {"normal": "pic/ui/btn_normal.png", "pressed": "pic/ui/btn_pressed.png", "scale9": true,
                   "title": "确定", "titleFontSize": 28, "pressedAction": true, "enabled": false}},
        {"type": "ImageView", "name": "i", "props": {"picture": "pic/ui/toast.png", "touchEnabled": true}},
        {"type": "Text", "name": "t", "props": {"text": "abc", "font": "fonts/heiti.ttf", "fontSize": 24,
                                                "areaSize": [300, 40], "hAlign": "center"}},
        {"type": "LoadingBar", "name": "l", "props": {"picture": "pic/ui/toast.png", "percent": 40,
                                                      "direction": "right"}},
        {"type": "ScrollView", "name": "s", "size": [300, 200],
         "props": {"direction": "horizontal", "innerSize": [900, 200], "bounce": true, "clipping": true}},
        {"type": "ListView", "name": "v", "props": {"itemsMargin": 12}},
        {"type": "TextBMFont", "name": "f", "props": {"text": "12", "fntFile": "fonts/missing.fnt"}},
        {"type": "TextAtlas", "name": "a", "props": {"text": "7", "charMap": "pic/missing.png", "itemWidth": 20,
                                                     "itemHeight": 30, "startChar": "0"}},
        {"type": "TextField", "name": "e", "props": {"placeholder": "名字", "fontSize": 28, "maxLength": 8,
                                                     "textColor": [27, 27, 27], "password": true}}
    )");
    // Fatal on purpose, like the null checks below: the lines that follow dereference the pointer,
    // so carrying on would crash the whole test run.
    ASSERT_NE(root, nullptr);

    auto* button = root->getChildByName<engine::ui::Button>("b");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalFile(), "pic/ui/btn_normal.png");
    EXPECT_EQ(button->getPressedFile(), "pic/ui/btn_pressed.png");
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_EQ(button->getContentSize(), engine::Size(200, 80));
    EXPECT_EQ(button->getTitleText(), "确定");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 28);
    EXPECT_TRUE(button->isPressedActionEnabled());
    // The layout never mentions touchEnabled for the button, so this pins the default. Touch and
    // enabled are separate flags: "enabled": false turns off only the second.
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_FALSE(button->isEnabled());

    auto* image = root->getChildByName<engine::ui::ImageView>("i");
    ASSERT_NE(image, nullptr);
    // The JSON gives this widget no size, unlike the button, so 636 x 60 is what it takes on by
    // itself with toast.png loaded.
    EXPECT_EQ(image->getContentSize(), engine::Size(636, 60));
    EXPECT_TRUE(image->isTouchEnabled());

    auto* text = root->getChildByName<engine::ui::Text>("t");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "abc");
    EXPECT_FLOAT_EQ(text->getFontSize(), 24);
    // The size is the areaSize of the layout, not the extent of the three letters.
    EXPECT_EQ(text->getContentSize(), engine::Size(300, 40));
    EXPECT_EQ(text->getTextHorizontalAlignment(), engine::TextHAlignment::CENTER);
    // Text gets no touchEnabled prop and stays untouchable, where the image above had to ask for
    // touch and the button had it by default.
    EXPECT_FALSE(text->isTouchEnabled());

    auto* bar = root->getChildByName<engine::ui::LoadingBar>("l");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getDirection(), engine::ui::LoadingBar::Direction::RIGHT);

    auto* scroll = root->getChildByName<engine::ui::ScrollView>("s");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), engine::ui::ScrollView::Direction::HORIZONTAL);
    // The content is 900 wide in a view 300 wide and exactly as high as the view, so there is room
    // to scroll only sideways.
    EXPECT_EQ(scroll->getInnerContainerSize(), engine::Size(900, 200));
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_TRUE(scroll->isClippingEnabled());

    auto* list = root->getChildByName<engine::ui::ListView>("v");
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 12);

    // Missing fonts and pictures still give the widgets, so the names are there.
    EXPECT_NE(root->getChildByName<engine::ui::TextBMFont>("f"), nullptr);
    EXPECT_NE(root->getChildByName<engine::ui::TextAtlas>("a"), nullptr);

    auto* field = root->getChildByName<engine::ui::TextField>("e");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPlaceHolder(), "名字");
    EXPECT_FLOAT_EQ(field->getFontSize(), 28);
    // There is no separate switch in the layout: giving maxLength both turns the limit on and sets
    // it to 8.
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 8);
    // The layout gives three colour parts; the fourth, alpha, is filled in as 255, fully opaque.
    EXPECT_EQ(field->getTextColor(), engine::Color4B(27, 27, 27, 255));
    EXPECT_TRUE(field->isPasswordEnabled());
    EXPECT_TRUE(field->isTouchEnabled());
}

} // namespace
