/*
 * Checks the reward icon in its full form, with a detail panel, and in its simple form. A reward
 * is a main type, a sub type and a count; the tests create an icon, feed it rewards through
 * setInfo and read the frame, picture, name, description and count back from the named child
 * nodes. Since an icon keeps parts of its earlier look across setInfo calls, the reward it was
 * created with matters as much as the new one. Touch, grey drawing, scaling and a broken layout
 * are covered too.
 */
#include "WidgetFixture.h"

#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"
#include "Classes/Foundation/Widgets/QMAwardIconSimpleNode.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextBase.h"

#include <string>
#include <vector>

namespace {

using widgettest::WidgetFixture;

// Sample heroes and equipment (assets/data): hero 10002 is of rarity 2.
constexpr int kStartHero = 10002;

// One row of the look table. Each icon starts as hero 10002 and is then given this main and sub
// type, so an expected value equal to the hero's shows that the refresh left that part alone.
struct LookCase {
    int mainType;
    int subType;
    std::string frame; // the start hero's "c_e_2.png" when unchanged
    std::string picture; // the start hero's picture when unchanged
    std::string name; // the start hero's name when unchanged
    std::string description;
    bool fragmentMark;
};

class AwardIconTest : public WidgetFixture {
protected:
    // The icon node and the detail node use the same child names, such as "sp_icon", so the parent
    // passed in decides which of the two pictures is meant.
    static engine::Sprite* part(engine::Node* parent, const char* name) {
        return parent->getChildByName<engine::Sprite>(name);
    }
    // A sprite without a texture reads as an empty path, so it shows up as a plain mismatch in the
    // comparison and not as a null dereference.
    static std::string pictureOf(engine::Sprite* sprite) {
        return sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
    }
    static std::string nameOf(QMAwardIconNode* icon) {
        return icon->getDetailNode()->getChildByName<engine::ui::TextBase>("txt_name")->getString();
    }
    // The description as its labels read, wherever it wraps.
    static std::string descriptionOf(QMAwardIconNode* icon) {
        engine::ui::RichText* text = icon->getDescription();
        // The label lines exist only after layout, and the callers step no frame between setInfo
        // and this read, so the layout is forced here.
        text->formatText();
        std::string all;
        for (const auto& line : text->getLines()) {
            for (engine::Node* piece : line) {
                // Pieces that are not labels are skipped and lines are joined with nothing between
                // them, so the result does not depend on where the text wrapped.
                if (auto* label = dynamic_cast<engine::Label*>(piece)) all += label->getString();
            }
        }
        return all;
    }
    // Takes the base class, so the same lookup serves both the full and the simple icon.
    static engine::ui::TextBase* countOf(QMAwardIconBase* icon) {
        return icon->getIconNode()->getChildByName<engine::ui::TextBase>("txt_num");
    }
};

TEST_F(AwardIconTest, EachRewardKindDrawsItsFramePictureNameAndDescription) {
    const std::string heroName = QMDataManager::getInstance()->m_HeroInfo->getInfoById(kStartHero)->name;
    const std::string heroPicture = "pic/icon/icon_10002.png";
    const Hero_Info* hero = QMDataManager::getInstance()->m_HeroInfo->getInfoById(10001);
    const Equipment_Info* equip = QMDataManager::getInstance()->m_EquipmentInfo->getInfoById(61012);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(equip, nullptr);
    // Builds the expected equipment text from the data table: each property's name directly
    // followed by its number, with no separator, because descriptionOf also drops the line breaks.
    const std::string equipLines = [equip] {
        std::string lines;
        for (const EquipProperty& prop : equip->properties) {
            lines += VornTools::getEquipPropName(prop.propType) + VornTools::getEquipPropNum(prop.propType, prop.value);
        }
        return lines;
    }();

    // The odd rows fix what happens to unknown input. {3, 7} changes frame and name but keeps the
    // hero's picture; {5, 4} gets the unknown picture and name on frame 1; {4, 0} and {42, 0} get
    // them too but keep the hero's frame. {6, 99999} and {8, 99999}, ids without data, keep frame,
    // picture and name, and only the description is empty.
    const std::vector<LookCase> cases = {
        {1, 0, "c_e_1.png", "pic/icon/icon_exp.png", "经验", "用于提升玩家等级。", false},
        {2, 0, "c_e_2.png", heroPicture, heroName, "", false},
        {3, 1, "c_e_1.png", "pic/icon/icon_power_story.png", "体力", "挑战关卡或扫荡时消耗的资源。", false},
        {3, 2, "c_e_1.png", "pic/icon/icon_power_pvp.png", "体力", "挑战关卡或扫荡时消耗的资源。", false},
        {3, 7, "c_e_1.png", heroPicture, "体力", "挑战关卡或扫荡时消耗的资源。", false},
        {4, 0, "c_e_2.png", "pic/icon/icon_unknow.png", "？？？", "", false},
        {5, 1, "c_e_1.png", "pic/icon/icon_coin.png", "金币", "用于提升英雄等级和技能。", false},
        {5, 2, "c_e_1.png", "pic/icon/icon_gem.png", "钻石", "用来在招募酒馆中召唤英雄。", false},
        {5, 3, "c_e_1.png", "pic/icon/icon_honor.png", "荣耀币", "用来在荣耀商店中兑换各种奖励。", false},
        {5, 4, "c_e_1.png", "pic/icon/icon_unknow.png", "？？？", "", false},
        {6, 10001, "c_e_" + std::to_string(hero->rare) + ".png", "pic/icon/icon_10001.png", hero->name, hero->desc,
         false},
        {6, 99999, "c_e_2.png", heroPicture, heroName, "", false},
        {7, 10001, "c_f_" + std::to_string(hero->rare) + ".png", "pic/icon/fragIcon_10001.png", hero->name, hero->desc,
         true},
        {8, 61012, "c_e_" + std::to_string(equip->rare) + ".png", "pic/icon/icon_61012.png", equip->name, equipLines,
         false},
        {8, 99999, "c_e_2.png", heroPicture, heroName, "", false},
        {9, 0, "c_e_1.png", "pic/icon/icon_ticket.png", "扫荡券", "扫荡关卡时消耗的道具。", false},
        {42, 0, "c_e_2.png", "pic/icon/icon_unknow.png", "？？？", "", false},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE("main type " + std::to_string(c.mainType) + ", sub type " + std::to_string(c.subType));
        // New icons for every row, because setInfo does not clear everything: the fragment mark
        // shown by the type 7 row would otherwise still be visible in the type 8 rows that expect
        // it hidden.
        QMAwardIconNode* icon = QMAwardIconNode::create(6, kStartHero, 1);
        QMAwardIconSimpleNode* simple = QMAwardIconSimpleNode::create(6, kStartHero, 1);
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(simple, nullptr);
        icon->setInfo(c.mainType, c.subType, 1);
        simple->setInfo(Reward{c.mainType, c.subType, 1});

        // The full icon draws frame and picture twice, in the icon and in the detail panel, and
        // both must follow the refresh; the simple icon is checked in its icon node alone.
        for (engine::Node* parent : {icon->getIconNode(), icon->getDetailNode(), simple->getIconNode()}) {
            EXPECT_EQ(part(parent, "sp_frame")->getSpriteFrame(), frameNamed(c.frame));
            EXPECT_EQ(pictureOf(part(parent, "sp_icon")), c.picture);
        }
        EXPECT_EQ(nameOf(icon), c.name);
        EXPECT_EQ(descriptionOf(icon), c.description);
        EXPECT_EQ(part(icon->getIconNode(), "sp_c_f_flag")->isVisible(), c.fragmentMark);
        EXPECT_EQ(part(simple->getIconNode(), "sp_c_f_flag")->isVisible(), c.fragmentMark);
    }
}

TEST_F(AwardIconTest, CountShowsFromTwoInShortForm) {
    struct CountCase {
        int count;
        bool shown;
        std::string text;
    };
    // Counts below 2, negative ones included, show no number. 9999 is still written out in full,
    // while 15000 is shortened in units of ten thousand: 15000 / 10000 = 1.5, hence "1.5w".
    for (const CountCase& c : std::vector<CountCase>{{-3, false, ""},
                                                     {0, false, ""},
                                                     {1, false, ""},
                                                     {2, true, "2"},
                                                     {9999, true, "9999"},
                                                     {15000, true, "1.5w"}}) {
        SCOPED_TRACE(c.count);
        for (QMAwardIconBase* icon : std::vector<QMAwardIconBase*>{QMAwardIconNode::create(5, 1, c.count),
                                                                   QMAwardIconSimpleNode::create(5, 1, c.count)}) {
            EXPECT_EQ(countOf(icon)->isVisible(), c.shown);
            // The text of a hidden label has no effect on screen, so it is compared only when the
            // number is shown.
            if (c.shown) {
                EXPECT_EQ(countOf(icon)->getString(), c.text);
            }
        }
    }
    // A count that drops below 2 hides the number shown before.
    QMAwardIconNode* icon = QMAwardIconNode::create(5, 1, 20);
    icon->setInfo(2, 0, 1);
    EXPECT_FALSE(countOf(icon)->isVisible());
    // The icon reports the reward it was last given, not the one it was created with.
    EXPECT_EQ(icon->getReward(), (Reward{2, 0, 1}));
}

TEST_F(AwardIconTest, HeroPicturesAreDrawnAtFixedWidthsAndOthersAtTheLayoutScale) {
    // The widths are set before any icon is created, since the expected scales are worked out from
    // them.
    fakePicture("pic/icon/icon_10001.png", 160);
    fakePicture("pic/icon/icon_coin.png", 100);
    QMAwardIconNode* icon = QMAwardIconNode::create(6, 10001, 1);
    QMAwardIconSimpleNode* simple = QMAwardIconSimpleNode::create(6, 10001, 1);
    engine::Sprite* iconPicture = part(icon->getIconNode(), "sp_icon");
    engine::Sprite* detailPicture = part(icon->getDetailNode(), "sp_icon");
    // Hero pictures are fitted to a width: 80 points in the icon, 80 / 160 = 0.5, and 70 points in
    // the detail panel, 70 / 160 = 0.4375.
    EXPECT_FLOAT_EQ(iconPicture->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(detailPicture->getScaleX(), 70.0f / 160.0f);
    EXPECT_FLOAT_EQ(part(simple->getIconNode(), "sp_icon")->getScaleX(), 0.5f);

    auto* name = icon->getDetailNode()->getChildByName<engine::ui::TextBase>("txt_name");
    EXPECT_EQ(name->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // For a hero the name moves away to be centred at (-140, -30), and the description box takes
    // the place the name has for other rewards, (-90, 40), growing from 50 to 80 high.
    EXPECT_EQ(name->getPosition(), engine::Vec2(-140, -30));
    EXPECT_EQ(icon->getDescription()->getContentSize(), engine::Size(270, 80));
    EXPECT_EQ(icon->getDescription()->getPosition(), engine::Vec2(-90, 40));

    // Back to a coin: the layout's scales, name place and description box.
    icon->setInfo(5, 1, 1);
    // The coin is 100 wide, so the hero rule would give 80 / 100 = 0.8 here; 1.0 shows that the
    // layout's scale is back. In the detail panel both rules come to 0.7, so this line is the one
    // that tells them apart.
    EXPECT_FLOAT_EQ(iconPicture->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(detailPicture->getScaleX(), 0.7f);
    EXPECT_EQ(name->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(name->getPosition(), engine::Vec2(-90, 40));
    EXPECT_EQ(icon->getDescription()->getContentSize(), engine::Size(270, 50));
    EXPECT_EQ(icon->getDescription()->getPosition(), engine::Vec2(-90, 10));

    // A hero picture that cannot be read has no width to scale by.
    QMAwardIconNode* unread = QMAwardIconNode::create(6, 19999, 1);
    EXPECT_FLOAT_EQ(part(unread->getIconNode(), "sp_icon")->getScaleX(), 1.0f);
}

TEST_F(AwardIconTest, EveryRefreshRebuildsTheOneDescription) {
    QMAwardIconNode* icon = QMAwardIconNode::create(8, 61012, 1);
    // The run goes through rewards with text and ends on one without, so leftover elements or a
    // second text node would show in the checks below.
    for (const Reward& r : {Reward{5, 2, 3}, Reward{8, 61012, 1}, Reward{2, 0, 1}}) icon->setInfo(r);
    int descriptions = 0;
    for (engine::Node* child : icon->getDetailNode()->getChildren()) {
        // Counts by type among the detail node's direct children, so a description that a refresh
        // forgot to remove is found even though getDescription returns just one.
        if (dynamic_cast<engine::ui::RichText*>(child)) ++descriptions;
    }
    EXPECT_EQ(descriptions, 1);
    EXPECT_EQ(icon->getDescription()->getParent(), icon->getDetailNode());
    EXPECT_EQ(icon->getDescription()->getElementCount(), 0u);
}

TEST_F(AwardIconTest, TheFragmentMarkStaysOnceShown) {
    QMAwardIconNode* icon = QMAwardIconNode::create(5, 1, 1);
    engine::Sprite* mark = part(icon->getIconNode(), "sp_c_f_flag");
    EXPECT_FALSE(mark->isVisible());
    icon->setInfo(7, 10001, 5);
    EXPECT_TRUE(mark->isVisible());
    // A whole hero after a fragment does not switch the mark off: setInfo can turn it on but not
    // off again, so code that reuses an icon must expect it to stay.
    icon->setInfo(6, 10001, 1);
    EXPECT_TRUE(mark->isVisible());
}

TEST_F(AwardIconTest, HoldingTheIconShowsTheDetailUntilTheFingerLifts) {
    QMAwardIconNode* icon = QMAwardIconNode::create(5, 2, 100);
    icon->setPosition(engine::Vec2(400, 300));
    // The icon has to be in the running scene for the injected touches to reach it; the other
    // tests can work on icons without a parent.
    scene->addChild(icon);
    engine::Node* detail = icon->getDetailNode();
    EXPECT_FALSE(detail->isVisible());

    touch->began(0, {400, 300});
    EXPECT_TRUE(detail->isVisible());
    // Sliding 20 points across and 10 up does not close the panel; only the end or the cancelling
    // of the touch does.
    touch->moved(0, {420, 310});
    EXPECT_TRUE(detail->isVisible());
    touch->ended(0, {420, 310});
    EXPECT_FALSE(detail->isVisible());

    touch->began(1, {400, 300});
    touch->cancelled(1, {400, 300});
    EXPECT_FALSE(detail->isVisible());

    // Away from the icon nothing shows.
    touch->began(2, {900, 600});
    EXPECT_FALSE(detail->isVisible());
    touch->ended(2, {900, 600});
}

TEST_F(AwardIconTest, GreyDrawsFrameAndPictureWithTheGreyProgram) {
    QMAwardIconNode* icon = QMAwardIconNode::create(5, 2, 1);
    auto* shaders = VornShaderManager::getInstance();
    engine::Program* grey = shaders->getProgram(VornShaderManager::Shader::Grey);
    engine::Program* normal = shaders->getProgram(VornShaderManager::Shader::Default);
    icon->setIconGray(true);
    EXPECT_EQ(part(icon->getIconNode(), "sp_frame")->getProgram(), grey);
    EXPECT_EQ(part(icon->getIconNode(), "sp_icon")->getProgram(), grey);
    // Turning grey off has to put the default program back on both sprites, not just on the one
    // changed last.
    icon->setIconGray(false);
    EXPECT_EQ(part(icon->getIconNode(), "sp_frame")->getProgram(), normal);
    EXPECT_EQ(part(icon->getIconNode(), "sp_icon")->getProgram(), normal);

    // The scale applies to the icon part alone, so a shrunken icon still opens a detail panel of
    // full size.
    icon->setIconScale(0.5f);
    EXPECT_FLOAT_EQ(icon->getIconNode()->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(icon->getDetailNode()->getScaleX(), 1.0f);
}

TEST_F(AwardIconTest, ALayoutWithoutItsNodesGivesNoIcon) {
    // The broken folder comes first so that its layout is found ahead of the sample one, while the
    // assets folder still supplies everything else.
    engine::FileUtils::getInstance()->setSearchPaths(
        {QM_TESTS_DIR "/Classes/Foundation/Widgets/fixtures/broken", QM_ASSETS_DIR});
    EXPECT_EQ(QMAwardIconNode::create(5, 1, 1), nullptr);
    // The simple icon still builds with the same search paths, so the null above comes from what
    // the full icon needs and not from assets that cannot be found.
    EXPECT_NE(QMAwardIconSimpleNode::create(5, 1, 1), nullptr);
}

} // namespace
