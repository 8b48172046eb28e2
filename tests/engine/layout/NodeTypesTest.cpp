/*
 * Builds a node of each type in a table and checks its class, then checks two rules on missing
 * pictures and extreme numbers. Each test assembles a small layout as JSON text, hands it to
 * LayoutReader::parse and passes the resulting document to build, so the fixture directories
 * supply only the assets that the props name. The widget readers are registered in SetUp, ahead of
 * any build of a ui type.
 */
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

class NodeTypes : public enginetest::SceneFixture {
protected:
    NodeTypes()
        : SceneFixture({QM_TESTS_DIR "/engine/layout/fixtures", QM_TESTS_DIR "/engine/skeleton/fixtures",
                        QM_TESTS_DIR "/engine/pictures/fixtures"}) {}
    // The readers are added after the base set-up, and again for each test, as googletest makes a
    // new fixture object for every test.
    void SetUp() override {
        SceneFixture::SetUp();
        engine::registerWidgetReaders();
    }
};

// Every type a layout file may name builds a node of its class, found by name
// through a nested file, with the common fields applied.
TEST_F(NodeTypes, EveryRegisteredTypeBuildsItsClass) {
    // props is raw JSON spliced into the layout text as it stands, so it has to be a complete
    // object, {} at the least; type also labels the failures.
    struct Case {
        const char* type;
        const char* props;
        std::function<bool(engine::Node*)> isRightClass;
    };
    const Case cases[] = {
        {"Node", "{}", [](engine::Node* n) { return n != nullptr; }},
        {"Layer", "{}", [](engine::Node* n) { return dynamic_cast<engine::Layer*>(n) != nullptr; }},
        {"LayerColor", R"({"fill": [10, 20, 30], "alpha": 40})",
         [](engine::Node* n) { return dynamic_cast<engine::LayerColor*>(n) != nullptr; }},
        {"Sprite", R"({"file": "pic/small.png"})",
         [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n) && n->getContentSize().width == 12; }},
        {"Scale9Sprite",
         R"({"file": "pic/small.png", "capInsetsX": 2, "capInsetsY": 2, "capInsetsWidth": 4, "capInsetsHeight": 4})",
         [](engine::Node* n) {
             // The insets come back as one rectangle put together from the four separate capInsets
             // numbers in the props.
             auto* s = dynamic_cast<engine::Scale9Sprite*>(n);
             return s && s->getCapInsets() == engine::Rect(2, 2, 4, 4);
         }},
        {"Label", R"({"text": "ok", "fontSize": 20})",
         [](engine::Node* n) { return dynamic_cast<engine::Label*>(n) && n->getContentSize().width == 20; }},
        {"ParticleSystem", R"({"file": "particle/spark.plist"})",
         [](engine::Node* n) {
             // The props name the plist and give no duration themselves. 0.5 has an exact binary
             // form, so == needs no tolerance.
             auto* p = dynamic_cast<engine::ParticleSystem*>(n);
             return p && p->getDuration() == 0.5f;
         }},
        {"Skeleton", R"({"json": "spine/hero.json", "atlas": "spine/hero.atlas", "animation": "idle"})",
         [](engine::Node* n) {
             // The entry on track 0 is tested before its name is read, so a skeleton that started
             // nothing fails the row instead of crashing the test.
             auto* s = dynamic_cast<engine::SkeletonAnimation*>(n);
             return s && s->getCurrent(0) && s->getCurrent(0)->getAnimationName() == "idle";
         }},
        {"Button", R"({"normal": "pic/small.png"})",
         [](engine::Node* n) { return dynamic_cast<engine::ui::Button*>(n) != nullptr; }},
        {"ImageView", R"({"file": "pic/small.png"})",
         [](engine::Node* n) { return dynamic_cast<engine::ui::ImageView*>(n) != nullptr; }},
        {"Text", R"({"text": "hi", "fontSize": 20})",
         [](engine::Node* n) { return dynamic_cast<engine::ui::Text*>(n) != nullptr; }},
        {"TextBMFont", R"({"fntFile": "fonts/digits.fnt", "text": "10"})",
         [](engine::Node* n) { return dynamic_cast<engine::ui::TextBMFont*>(n) != nullptr; }},
        {"TextAtlas",
         R"({"text": "12", "charMap": "pic/small.png", "itemWidth": 6, "itemHeight": 8, "startChar": "0"})",
         [](engine::Node* n) { return dynamic_cast<engine::ui::TextAtlas*>(n) != nullptr; }},
        {"LoadingBar", R"({"file": "pic/small.png", "percent": 40})",
         [](engine::Node* n) { return dynamic_cast<engine::ui::LoadingBar*>(n) != nullptr; }},
        {"Layout", "{}", [](engine::Node* n) { return dynamic_cast<engine::ui::Layout*>(n) != nullptr; }},
        {"ScrollView", "{}", [](engine::Node* n) { return dynamic_cast<engine::ui::ScrollView*>(n) != nullptr; }},
        {"ListView", "{}", [](engine::Node* n) { return dynamic_cast<engine::ui::ListView*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        // The nesting is root, then holder, then the node under test, so findDescendantByName has
        // to look two levels down. For the Button row the innermost object has type Button, name
        // it, position [5, 6] and the props of the row.
        const std::string json =
            std::string(R"({"format": "quillmere-layout", "root": {"type": "Node", "children": [)") +
            R"({"type": "Node", "name": "holder", "children": [{"type": ")" + c.type +
            R"(", "name": "it", "position": [5, 6], "props": )" + c.props + "}]}]}}";
        auto doc = engine::LayoutReader::parse(json, c.type);
        // ASSERT leaves the whole test at the first bad row, since what follows would use the
        // missing document or node; the EXPECT checks let later rows run.
        ASSERT_TRUE(doc) << c.type;
        engine::Node* root = engine::LayoutReader::build(*doc);
        ASSERT_NE(root, nullptr) << c.type;
        engine::Node* it = root->findDescendantByName("it");
        ASSERT_NE(it, nullptr) << c.type;
        EXPECT_TRUE(c.isRightClass(it)) << c.type;
        EXPECT_EQ(it->getPosition(), engine::Vec2(5, 6)) << c.type;
    }
}

// A sprite without a frame or a file is an empty one whose picture the code
// sets later: no picture is looked for, so nothing is logged.
TEST_F(NodeTypes, ASpriteWithoutAPictureIsEmptyAndLogsNothing) {
    for (const char* type : {"Sprite", "Scale9Sprite"}) {
        const std::string json =
            std::string(R"({"format": "quillmere-layout", "root": {"type": ")") + type + R"(", "name": "it"}})";
        auto doc = engine::LayoutReader::parse(json, type);
        ASSERT_TRUE(doc) << type;
        // The capture starts after parse, so the lines counted are those of build alone, and it is
        // renewed for each type.
        engine::LogCapture log;
        engine::Node* it = engine::LayoutReader::build(*doc);
        // One cast serves both types because a Scale9Sprite is a Sprite too. A null from build
        // fails here as well, as dynamic_cast of null gives null.
        EXPECT_NE(dynamic_cast<engine::Sprite*>(it), nullptr) << type;
        EXPECT_TRUE(log.lines().empty()) << type << ": " << (log.lines().empty() ? "" : log.lines().front());
    }
}

// Byte-sized values of a layout file (alpha, opacity) and integer ones (tag,
// z order) saturate: out of range they were undefined conversions.
TEST_F(NodeTypes, NumbersOutOfRangeSaturate) {
    // root holds the fields of the root object without its braces. The three numbers are what the
    // built layer must report; alpha and opacity agree in each row, since either field of the
    // layout sets both.
    struct Case {
        const char* root;
        int alpha;
        int opacity;
        int tag;
    };
    // 40 is in range and passes unchanged; 1e10 and 300.5 become 255, -7 becomes 0, and tags of
    // 1e12 and -1e12 become the largest and smallest int. Rows without a tag keep kInvalidTag.
    const Case cases[] = {
        {R"("type": "LayerColor", "props": {"fill": [1, 2, 3], "alpha": 40})", 40, 40, engine::Node::kInvalidTag},
        {R"("type": "LayerColor", "props": {"fill": [1, 2, 3], "alpha": 1e10})", 255, 255, engine::Node::kInvalidTag},
        {R"("type": "LayerColor", "props": {"fill": [1, 2, 3], "alpha": 300.5})", 255, 255, engine::Node::kInvalidTag},
        {R"("type": "LayerColor", "props": {"fill": [1, 2, 3], "alpha": -7})", 0, 0, engine::Node::kInvalidTag},
        {R"("type": "LayerColor", "tag": 1e12, "opacity": -1e12, "props": {"fill": [1, 2, 3]})", 0, 0,
         std::numeric_limits<int>::max()},
        {R"("type": "LayerColor", "tag": -1e12, "opacity": 1e12, "props": {"fill": [1, 2, 3]})", 255, 255,
         std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        const std::string json = std::string(R"({"format": "quillmere-layout", "root": {)") + c.root + "}}";
        auto doc = engine::LayoutReader::parse(json, c.root);
        ASSERT_TRUE(doc) << c.root;
        auto* layer = dynamic_cast<engine::LayerColor*>(engine::LayoutReader::build(*doc));
        ASSERT_NE(layer, nullptr) << c.root;
        EXPECT_EQ(layer->getFillColor().a, c.alpha) << c.root;
        EXPECT_EQ(layer->getOpacity(), c.opacity) << c.root;
        EXPECT_EQ(layer->getTag(), c.tag) << c.root;
    }
}

} // namespace
