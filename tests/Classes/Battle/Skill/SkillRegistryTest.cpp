// The registry: every named class answers its own id, the generic classes
// stand in by skill type, the first registration of an id wins; values by level.

#include "support/SkillBattle.h"

#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"
#include "Classes/Battle/Skill/QMPossiveSkill.h"
#include "Classes/Battle/Skill/QMSkillHalo.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

using skilltest::SkillBattle;
using skilltest::skillRow;

// Builds a small battle with three extra skill rows and asks the skill manager for skills by id. A
// created skill comes from a class of its own or from a generic class chosen by the row's type,
// and the tests tell the two apart by exact runtime type. They share one hero as owner, and a
// fatal failure in SetUp skips the test body. The last test leaves creation aside and checks how
// values grow with level.
class SkillRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle = std::make_unique<SkillBattle>(skilltest::SkillRows{
            skillRow(99001, 2, "", "skill2", R"([{"baseVal":10,"stepVal":2},{"baseVal":0.5,"stepVal":0.1}])"),
            skillRow(99002, 5, "", "skill2", "[]"),
            skillRow(99003, 3, "", "", "[]"),
        });
        owner = battle->hero(10001, engine::Vec2(200, 400));
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override { battle.reset(); }

    std::unique_ptr<SkillBattle> battle;
    QMBaseHero* owner = nullptr;
};

// typeid on a reference yields the object's runtime class, and the comparison is exact: a class
// derived from QMLuaMainSkill is not generic here, though a dynamic_cast would accept it.
bool isGeneric(const QMBaseSkill& skill) {
    const std::type_info& t = typeid(skill);
    return t == typeid(QMLuaMainSkill) || t == typeid(QMLuaSubSkill) || t == typeid(QMPossiveSkill) ||
        t == typeid(QMSkillHalo) || t == typeid(QMBaseSkill);
}

TEST_F(SkillRegistryTest, EveryNamedIdBuildsItsOwnClassFromTheStaticLibrary) {
    std::vector<int> ids;
    // The four ids left out have no class of their own to check here; 90009, for one, is expected
    // as a plain halo in the fallback test below.
    for (int id = 90004; id <= 90090; ++id)
        if (id != 90009 && id != 90021 && id != 90042 && id != 90057) ids.push_back(id);
    for (int id = 91001; id <= 91013; ++id) ids.push_back(id);
    for (int id : ids) {
        QMBaseSkill* skill = QMSkillManager::getInstance()->createSkill(id, owner);
        // Fatal, because the next lines dereference the skill; the checks after it let the
        // remaining ids run.
        ASSERT_NE(skill, nullptr) << id;
        EXPECT_EQ(skill->getId(), id);
        EXPECT_FALSE(isGeneric(*skill)) << id << " fell back to " << typeid(*skill).name();
        EXPECT_EQ(skill->getOwner(), owner) << id;
    }
}

TEST_F(SkillRegistryTest, IdsWithoutAClassFallBackByTheirRowsType) {
    struct Case {
        int id;
        const std::type_info* type; // null: no skill
        SkillType skillType;
    };
    // 99003 and 99002 come from SetUp: type 3 gives the passive class, while type 5 gives no skill
    // at all.
    const Case cases[] = {
        {90001, &typeid(QMLuaMainSkill), SkillType::Main},
        {90002, &typeid(QMLuaSubSkill), SkillType::Sub},
        {90003, &typeid(QMSkillHalo), SkillType::Halo},
        {90009, &typeid(QMSkillHalo), SkillType::Halo},
        {99003, &typeid(QMPossiveSkill), SkillType::Passive},
        {99002, nullptr, SkillType::None},
        {12345, nullptr, SkillType::None},
    };
    for (const Case& c : cases) {
        QMBaseSkill* skill = QMSkillManager::getInstance()->createSkill(c.id, owner);
        if (c.type == nullptr) {
            EXPECT_EQ(skill, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(skill, nullptr) << c.id;
        EXPECT_TRUE(typeid(*skill) == *c.type) << c.id << ": " << typeid(*skill).name();
        EXPECT_EQ(skill->getType(), c.skillType) << c.id;
    }
}

TEST_F(SkillRegistryTest, TheFirstRegistrationWinsAndResetDropsTestRegistrations) {
    QMSkillManager* registry = QMSkillManager::getInstance();
    EXPECT_FALSE(registry->registerSkill(90004, [](QMUnit* o) { return QMLuaSubSkill::create(90005, o); }));
    // The refused creator would have built id 90005, so reading 90004 back shows the earlier one
    // was kept.
    EXPECT_EQ(registry->createSkill(90004, owner)->getId(), 90004);
    EXPECT_TRUE(registry->registerSkill(77777, [](QMUnit* o) { return QMLuaSubSkill::create(90005, o); }));
    EXPECT_FALSE(registry->registerSkill(77777, [](QMUnit*) { return nullptr; }));
    // The second creator returns null, so a non-null skill can only come from the first.
    ASSERT_NE(registry->createSkill(77777, owner), nullptr);
    // After the reset the instance is fetched anew instead of going through the old registry
    // pointer.
    QMSkillManager::resetInstance();
    EXPECT_FALSE(QMSkillManager::getInstance()->hasCreator(77777));
    EXPECT_TRUE(QMSkillManager::getInstance()->hasCreator(90004));
}

TEST_F(SkillRegistryTest, ValuesFollowTheLevelAndTheBaseValues) {
    QMBaseSkill* skill = battle->skill(99001, owner);
    ASSERT_NE(skill, nullptr);
    // A value is base + step x (level - 1): at level 3, 10 + 2 x 2 = 14 and 0.5 + 0.1 x 2 = 0.7.
    skill->setLevel(3);
    EXPECT_FLOAT_EQ(skill->getSkillValue(0), 14.0f);
    EXPECT_FLOAT_EQ(skill->getSkillValue(1), 0.7f);
    // setBaseValue counts from 1 and getSkillValue from 0, so this changes value 0. The row's step
    // still applies: 20 + 2 x 2 = 24.
    skill->setBaseValue(1, 20);
    EXPECT_FLOAT_EQ(skill->getSkillValue(0), 24.0f);
    EXPECT_FLOAT_EQ(skill->getSkillValue(1), 0.7f);
    EXPECT_EQ(skill->getSkillValue(2), 0.0f); // past the row's attributes
    EXPECT_EQ(skill->getSkillValue(-1), 0.0f);
    skill->setBaseValue(4, 9); // an enemy row may name more than the skill row lists
    EXPECT_FLOAT_EQ(skill->getSkillValue(3), 9.0f);
    EXPECT_FALSE(skill->hasScript()); // no script name: no Skills entry
}

} // namespace
