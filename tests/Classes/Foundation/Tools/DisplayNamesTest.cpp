// Names of reward items and equipment properties, and skill descriptions with
// their numbers filled in, over a small table fixture.

#include <gtest/gtest.h>

#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Tools/QMSkillDescFormatter.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Data/TableFolder.h"

namespace {

class DisplayNames : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables have to be on disk before preLoad() reads them, so the three writes come
        // first. Hero 10001 ties the fixture together: its main skill is 90004, its first sub
        // skill 90005, and its second sub skill id is 0, which stands for an empty slot.
        folder.write("data/SD_Hero.json",
                     R"([{"id":10001,"name":"青岚","mainSkillId":90004,"subSkillId1":90005,"subSkillId2":0}])");
        folder.write("data/SD_Equip.json", R"([{"id":61011,"name":"普通剑"}])");
        // attribute is itself JSON stored as a string, hence the escaped quotes. Entry n of the
        // array supplies Pn, worth baseVal + (level - 1) * stepVal: P1 of skill 90004 at level 3
        // is 10 + 2 * 5 = 20, and P2 stays 50 because its step is 0.
        folder.write("data/SD_Skill.json", R"([
            {"id":90004,"attribute":"[{\"baseVal\":10,\"stepVal\":5},{\"baseVal\":50,\"stepVal\":0}]"},
            {"id":90005,"attribute":"[{\"baseVal\":0.25,\"stepVal\":0.05}]"}])");
        QMDataManager::getInstance()->preLoad();
        hero.heroId = 10001;
        // H_atk in a description is the sum of both attack values, here 100 + 20 = 120.
        hero.attack = 100;
        hero.equipAttack = 20;
        // Keys are the slot plus one: slot 0 reads key 1 (level 3) and slot 1 reads key 2 (level
        // 1).
        hero.skillLevels = {{1, 3}, {2, 1}};
    }

    TableFolder folder;
    QMHeroValue hero;
};

TEST_F(DisplayNames, ItemNames) {
    struct Case {
        int mainType, subType;
        const char* name;
    };
    // Types 6 and 7 both look up the hero table, 7 adding a suffix to the name. An unknown subtype
    // of type 5 gives an empty string, while an unknown main type or a missing record gives the
    // placeholder name.
    const Case cases[] = {
        {1, 0, "经验值"},
        {2, 0, "等级"},
        {3, 1, "体力"},
        {5, 1, "金币"},
        {5, 2, "钻石"},
        {5, 3, "荣耀币"},
        {5, 9, ""},
        {6, 10001, "青岚"},
        {7, 10001, "青岚碎片"},
        {8, 61011, "普通剑"},
        {9, 0, "扫荡券"},
        {4, 0, "未知物品"},
        {0, 0, "未知物品"},
        // Records the tables lack.
        {6, 99999, "未知物品"},
        {7, 99999, "未知物品"},
        {8, 99999, "未知物品"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornTools::getItemName(c.mainType, c.subType), c.name) << c.mainType << "/" << c.subType;
}

TEST_F(DisplayNames, EquipmentProperties) {
    EXPECT_EQ(VornTools::getEquipPropName(1), "血量：");
    EXPECT_EQ(VornTools::getEquipPropName(8), "暴击伤害：");
    EXPECT_EQ(VornTools::getEquipPropName(0), "");
    EXPECT_EQ(VornTools::getEquipPropName(9), "");
    // Property 7 is shown as a percentage and property 2 as a plain number. Both are cut, not
    // rounded: 15.5 becomes 15 and 120.9 becomes 120.
    EXPECT_EQ(VornTools::getEquipPropNum(7, 0.155f), "15%");
    EXPECT_EQ(VornTools::getEquipPropNum(2, 120.9f), "120");
    EXPECT_EQ(VornTools::getEquipPropNum(9, 1.0f), "");
}

TEST_F(DisplayNames, SkillDescriptions) {
    struct Case {
        const char* desc;
        int slot;
        const char* text;
    };
    // When the format part is refused, the braces and the expression disappear and the format text
    // is shown as it stands. Braces without a colon, or without a closing brace, stay in the text
    // untouched.
    const Case cases[] = {
        {"没有占位符", 0, "没有占位符"},
        {"造成{%.0f:P1*2}点", 0, "造成40点"}, // (10 + 2 * 5) * 2 at level 3
        {"{%.0f:H_atk*P1/10+P2}", 0, "290"}, // 120 * 20 / 10 + 50
        {"{%.1f:P1*100}%", 1, "25.0%"}, // sub skill at level 1
        {"{%.0f%%:P1*100}", 1, "25%"},
        {"{%5.2f:1+1}", 0, " 2.00"},
        {"{%.0f:P9+1}", 0, "1"}, // attribute the skill lacks
        {"{%.0f:H_hp+3}", 0, "3"}, // unknown names are dropped
        {"{%.0f:P1}", 2, "0"}, // empty slot
        {"{%d:P1}", 0, "%d"}, // not a floating conversion
        {"{%s%n:P1}", 0, "%s%n"},
        {"{%f%f:1}", 0, "%f%f"},
        {"{%999999f:1}", 0, "%999999f"},
        {"{no colon}", 0, "{no colon}"},
        {"open {%.0f:1", 0, "open {%.0f:1"},
    };
    for (const auto& c : cases) EXPECT_EQ(VornTools::convertSkillDesc(c.desc, hero, c.slot), c.text) << c.desc;
}

// A refused format comes back as an empty optional. value_or("?") turns an unexpected refusal into
// a plain mismatch instead of an exception.
TEST(SkillDescFormats, OnlyOneFloatingConversion) {
    EXPECT_EQ(QMSkillDescFormatter::formatFloat("%.2f", 1.5).value_or("?"), "1.50");
    EXPECT_EQ(QMSkillDescFormatter::formatFloat("x%-6.1e|", 1500).value_or("?"), "x1.5e+03|");
    EXPECT_EQ(QMSkillDescFormatter::formatFloat("%g", 0.5).value_or("?"), "0.5");
    EXPECT_FALSE(QMSkillDescFormatter::formatFloat("plain", 1).has_value());
    EXPECT_FALSE(QMSkillDescFormatter::formatFloat("%", 1).has_value());
    // A star would make snprintf read an extra int argument that nobody passes.
    EXPECT_FALSE(QMSkillDescFormatter::formatFloat("%*f", 1).has_value());
    EXPECT_FALSE(QMSkillDescFormatter::formatFloat("%lf", 1).has_value());
    EXPECT_FALSE(QMSkillDescFormatter::formatFloat("%.100f", 1).has_value());
}

// A NUL byte of table text is text: never a flag, a conversion letter or the
// end of the format handed to snprintf.
TEST(SkillDescFormats, NulByteIsTextNotPartOfAConversion) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL inside the std::string; a plain literal converted from const
    // char* would end there and test "%" again.
    EXPECT_FALSE(QMSkillDescFormatter::formatFloat("%\0"s, 1).has_value());
    EXPECT_FALSE(QMSkillDescFormatter::formatFloat("%\0f"s, 1).has_value());
    EXPECT_FALSE(QMSkillDescFormatter::formatFloat("%.1\0"s, 1).has_value());
    EXPECT_EQ(QMSkillDescFormatter::formatFloat("a\0b%.1f"s, 1.5).value_or("?"), "a\0b1.5"s);
    // The expression names no parameter, so the lookup passed last has no influence on the result.
    EXPECT_EQ(QMSkillDescFormatter::convert("x{%\0:1+1}y"s, 0, [](int) { return 0.0f; }), "x%\0y"s);
}

} // namespace
