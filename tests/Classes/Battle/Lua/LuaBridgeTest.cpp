// The script side of skills against the engine's real LuaJIT: hooks and their
// order, scripts that fail, CFun and the qm userdata, handles that must be
// refused, and the two packaged skill scripts cast end to end.

#include "support/SkillBattle.h"

#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"
#include "Classes/Battle/Skill/QMPossiveSkill.h"
#include "Classes/Battle/Skill/QMScriptRef.h"
#include "Classes/Foundation/Lua/LuaFunc.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using skilltest::SkillBattle;
using skilltest::skillRow;

constexpr int kMain = 99201;
constexpr int kPassive = 99202;
constexpr int kSub = 99203;

const char* kRecorder = R"(
local t = {}
local function note(self, what) calls[#calls + 1] = what .. ":" .. tostring(self == Skills[self.skillRef]) end
function t:onBorn() note(self, "onBorn") end
function t:onCast() note(self, "onCast") end
function t:onDead() note(self, "onDead") end
function t:onSkillEnd() note(self, "onSkillEnd") end
function t:onAnimationEvent(name) note(self, "event " .. name) end
return t
)";

class LuaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle = std::make_unique<SkillBattle>(skilltest::SkillRows{
            skillRow(kMain, 1, "Recorder", "twice", R"([{"baseVal":1.5,"stepVal":0.5}])", 5, 2),
            skillRow(kPassive, 3, "Recorder", "", "[]"),
            skillRow(kSub, 2, "Recorder", "skill2", "[]", 1, 0),
        });
        battle->writeScript("Recorder", kRecorder);
        QMGameState::getInstance()->mode = GameMode::Pve;
        hero = battle->hero(10001, engine::Vec2(200, 400));
        ASSERT_NE(hero, nullptr);
        L = engine::LuaEngine::getInstance()->getLuaState();
        run("calls = {}");
    }
    void TearDown() override {
        EXPECT_EQ(lua_gettop(L), 0) << "the Lua stack was left unbalanced";
        battle.reset();
    }

    // Runs a chunk; the error text, empty on success.
    std::string run(const std::string& code) {
        std::string error;
        engine::LuaEngine::getInstance()->executeString(code, &error, "=test");
        return error;
    }
    std::string text(const std::string& expression) {
        std::string error;
        if (!engine::LuaEngine::getInstance()->executeString("return tostring(" + expression + ")", &error, "=test", 1))
            return "error: " + error;
        std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        return value;
    }
    void setGlobalRef(const char* name, void* ref) {
        lua_pushlightuserdata(L, ref);
        lua_setglobal(L, name);
    }
    std::string calls() { return text("table.concat(calls, ',')"); }

    std::unique_ptr<SkillBattle> battle;
    QMBaseHero* hero = nullptr;
    lua_State* L = nullptr;
};

TEST_F(LuaBridgeTest, HooksRunWithTheirOwnTableInTheCastOrder) {
    auto* skill = battle->skill<QMLuaMainSkill>(kMain, hero);
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(skill->hasScript());
    skill->onBorn();
    skill->active(engine::Vec2(600, 400));
    skill->onCast();
    battle->frames(30);
    skill->onSkillEnd();
    skill->onDead();
    EXPECT_EQ(calls(), "onBorn:true,onCast:true,event e_ult:true,event e_ult:true,onSkillEnd:true,onDead:true");

    // A passive's script hears onBorn only; a second skill of the same script has its own table.
    run("calls = {}");
    auto* passive = battle->skill<QMPossiveSkill>(kPassive, hero);
    passive->onBorn();
    passive->onCast();
    passive->onDead();
    EXPECT_EQ(calls(), "onBorn:true");
    setGlobalRef("a", skill->luaRef());
    setGlobalRef("b", passive->luaRef());
    EXPECT_EQ(text("Skills[a] ~= Skills[b] and Skills[a].ownerRef == Skills[b].ownerRef"), "true");

    // The entry goes with the skill.
    skill->removeFromParent();
    battle->frames(1);
    EXPECT_EQ(text("Skills[a]"), "nil");
}

TEST_F(LuaBridgeTest, AScriptThatFailsLeavesTheSkillWorkingWithoutIt) {
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"syntax", "return {"},
        {"raises", "error('at load')"},
        {"nothing", "local x = 1"},
        {"number", "return 42"},
    };
    for (const Case& c : cases) {
        QMBaseSkill* skill = battle->skill(kMain, hero);
        engine::LogCapture log;
        EXPECT_FALSE(skill->attachScript(c.script, std::string("=") + c.name)) << c.name;
        EXPECT_TRUE(log.contains("[lua error]")) << c.name;
        EXPECT_EQ(lua_gettop(L), 0) << c.name;
    }
    // A row naming a path is refused before anything is read.
    const char* names[] = {"../outside", "a.b", "lua/skills/Recorder"};
    for (const char* name : names) {
        QMDataManager::getInstance()->m_SkillInfo->getInfoById(kSub)->luaName = name;
        engine::LogCapture log;
        QMBaseSkill* skill = battle->skill(kSub, hero);
        ASSERT_NE(skill, nullptr);
        EXPECT_FALSE(skill->hasScript()) << name;
        EXPECT_TRUE(log.contains("script name refused")) << name;
    }
    // An error inside a hook is logged and the cast goes on.
    QMBaseSkill* skill = battle->skill(kMain, hero);
    ASSERT_TRUE(skill->attachScript("return { onCast = function() error('in the hook') end }", "=hook"));
    engine::LogCapture log;
    static_cast<QMLuaMainSkill*>(skill)->active(engine::Vec2(600, 400));
    skill->onCast();
    EXPECT_TRUE(log.contains("in the hook"));
    EXPECT_EQ(battle->castEvents.size(), 1u); // EVENT_HERO_MAIN_SKILL_START still raised
}

TEST_F(LuaBridgeTest, ScriptMetamethodsNeverRunOutsideProtectedMode) {
    // An instance table that refuses writes still gets its handles; hooks may be inherited.
    QMBaseSkill* skill = battle->skill(kMain, hero);
    ASSERT_TRUE(skill->attachScript(R"(
        local Base = { onCast = function(self) calls[#calls + 1] = "inherited " .. tostring(self.skillRef ~= nil) end }
        return setmetatable({}, { __index = Base, __newindex = function() error("read only") end }))",
                                    "=guarded"));
    static_cast<QMLuaMainSkill*>(skill)->active(engine::Vec2(600, 400));
    skill->onCast();
    EXPECT_EQ(calls(), "inherited true");

    // Globals whose every miss raises, and no Skills: logged, nothing else.
    ASSERT_EQ(run("Skills = nil setmetatable(_G, { __index = function(_, k) error('no global ' .. k) end })"), "");
    engine::LogCapture log;
    skill->onSkillEnd();
    EXPECT_TRUE(log.contains("Skills is missing"));
    QMBaseSkill* late = battle->skill(kSub, hero); // its script finds no Skills to join
    EXPECT_FALSE(late->hasScript());
    ASSERT_EQ(
        run("rawset(EC, 'sendEvent', nil) setmetatable(EC, { __index = function(_, k) error('no field ' .. k) end })"),
        "");
    LuaFunc::getInstance()->sendEvent("quest", {});
    EXPECT_TRUE(log.contains("no field sendEvent"));
    skill->removeFromParent();
    battle->frames(1);
    run("setmetatable(_G, nil) Skills = {}");
}

TEST_F(LuaBridgeTest, CFunAnswersForLiveHandlesAndRefusesTheRest) {
    auto* skill = battle->skill<QMLuaMainSkill>(kMain, hero, 3);
    auto* sub = battle->skill<QMLuaSubSkill>(kSub, hero);
    QMBaseEnemy* enemy = battle->enemy(20001, engine::Vec2(900, 400));
    setGlobalRef("s", skill->luaRef());
    setGlobalRef("sub", sub->luaRef());
    setGlobalRef("o", QMScriptRef::of(hero));
    setGlobalRef("e", QMScriptRef::of(enemy));
    skill->active(engine::Vec2(200, 500)); // straight above the hero

    struct Case {
        const char* expression;
        std::string expected; // "error: ..." matched by prefix
    };
    const engine::Vec2 fire = hero->getFirePos();
    const Case cases[] = {
        {"CFun.getSkillId(s)", "99201"},
        {"CFun.getSkillValue(s, 0)", "2.5"},
        {"CFun.getSkillAtkType(s)", "1"},
        {"CFun.getSkillOwner(s) == o", "true"},
        {"CFun.getUnitState(o, 1)", "100"},
        {"CFun:getUnitState(o, 1)", "100"}, // read from the last arguments
        {"select(1, CFun.getFirePos(o)) .. ',' .. select(2, CFun.getFirePos(o))",
         std::to_string(static_cast<int>(fire.x)) + "," + std::to_string(static_cast<int>(fire.y))},
        {"select(1, CFun.getMainSkillTargetPos(s)) .. ',' .. select(2, CFun.getMainSkillTargetPos(s))", "200,500"},
        {"CFun.getMainSkillTargetDirection(s)", "90"},
        {"select('#', CFun.getSubSkillTargetPos(o))", "2"},
        // Refused: past the values, wrong kinds, not a handle at all.
        {"CFun.getSkillValue(s, 1)", "error: "},
        {"CFun.getSkillId(o)", "error: "},
        {"CFun.getUnitState(s, 1)", "error: "},
        {"CFun.getUnitState(o, 12)", "error: "},
        {"CFun.getMainSkillTargetPos(sub)", "error: "},
        {"CFun.getSubSkillTargetPos(e)", "error: "},
        {"CFun.getSkillId(42)", "error: "},
        {"CFun.getSkillId({})", "error: "},
    };
    for (const Case& c : cases) {
        const std::string got = text(c.expression);
        if (c.expected.rfind("error: ", 0) == 0) {
            EXPECT_EQ(got.rfind("error: ", 0), 0u) << c.expression << " gave " << got;
        } else {
            EXPECT_EQ(got, c.expected) << c.expression;
        }
    }

    // A handle kept after its skill or unit went away finds nothing.
    sub->removeFromParent();
    enemy->removeFromParent();
    QMGameState::getInstance()->enemies.clear();
    battle->frames(1);
    EXPECT_EQ(text("CFun.getSkillId(sub)").rfind("error: ", 0), 0u);
    EXPECT_NE(text("CFun.getFirePos(e)").find("bad unit handle"), std::string::npos);
}

TEST_F(LuaBridgeTest, UserdataFieldsMethodsAndRequests) {
    setGlobalRef("o", QMScriptRef::of(hero));
    QMBaseEnemy* enemy = battle->enemy(20001, engine::Vec2(900, 400));
    setGlobalRef("e", QMScriptRef::of(enemy));

    EXPECT_EQ(text("(function() local a = qm.AtkValue.create() return table.concat({a.attackType, a.attackValue, "
                   "a.critRate, a.critDamage, '[' .. a.hitAniName .. ']', tostring(a.other)}, ' ') end)()"),
              "1 1 0 1 [] nil");
    EXPECT_EQ(text("(function() local a = qm.AtkValue.create() a.critDamage = 2 a.other = 5 "
                   "return a.critRate .. ' ' .. a.critDamage .. ' ' .. tostring(a.other) end)()"),
              "0 2 nil");
    EXPECT_EQ(run("local a = qm.AtkValue.create() a.attackValue = 'many'").empty(), false);
    // Integers a script computes saturate instead of wrapping (3e9 would have become a negative attack).
    const std::pair<const char*, const char*> integers[] = {
        {"30.9", "30"},
        {"-2.5", "-2"},
        {"3e9", "2147483647"},
        {"-3e9", "-2147483648"},
        {"1e300", "2147483647"},
        {"-math.huge", "-2147483648"},
        {"0/0", "0"},
        {"'12'", "12"},
    };
    for (const auto& [value, stored] : integers) {
        EXPECT_EQ(text(std::string("(function() local a = qm.AtkValue.create() a.attackValue = ") + value +
                       " return a.attackValue end)()"),
                  stored)
            << value;
    }

    // Dot and colon calls of the constructors build the same buff.
    ASSERT_EQ(run(R"(
        atk = qm.AtkValue.create() atk.attackValue = 30
        local dot, colon = qm.BuffConfig.propBuff(90001, 2), qm.BuffConfig:propBuff(90001, 2)
        dot:addProp(1, 0.25) colon:addProp(1, 0.25) dot:setAni('', 'buff_9', 2, 1)
        bullet = qm.BulletConfig.createLock(30009, o, atk, e)
        bullet:addBuffConfig(dot) bullet:addBuffConfig(colon)
        bullet:addBuffConfig(qm.BuffConfig.posionBuff(90001, 3, atk, 3))
        bullet:setBulletScale(1.5)
        dot, colon = nil, nil
        collectgarbage() -- the buffs were copied into the bullet's configuration
        CFun.createBullet(bullet, 10, 20)
        CFun.createBullet(qm.BulletConfig.createUnlock(30034, o, atk, 45, -1), 1, 2)
        CFun.createBullet(qm.BulletConfig.createNoHit(30025, o, 700, 300), 3, 4)
        local area = qm.AoeConfig.createInterval(40010, o, atk, 120, 80, 2, 0.5, 2)
        area:addBuffConfig(qm.BuffConfig.stunBuff(90001, 1, 0))
        CFun.createAoe(area, 5, 6)
    )"),
              "");
    ASSERT_EQ(battle->requests.size(), 4u);
    const auto& lock = battle->requests[0];
    EXPECT_EQ(lock.id, 30009);
    EXPECT_EQ(lock.target, enemy);
    EXPECT_EQ(lock.atk.attackValue, 30);
    EXPECT_EQ(lock.scale, 1.5f);
    ASSERT_EQ(lock.buffs.size(), 3u);
    EXPECT_EQ(lock.buffs[0].props, lock.buffs[1].props);
    EXPECT_EQ(lock.buffs[0].duration, lock.buffs[1].duration);
    EXPECT_EQ(lock.buffs[0].loopAni, "buff_9");
    EXPECT_EQ(lock.buffs[2].tickCount, 3);
    EXPECT_EQ(battle->requests[1].angle, 45.0f);
    EXPECT_EQ(battle->requests[1].hitLimit, -1);
    EXPECT_EQ(battle->requests[2].targetPos.x, 700.0f);
    EXPECT_EQ(battle->requests[3].id, 40010);
    EXPECT_EQ(battle->requests[3].targetType, 2);
    EXPECT_EQ(battle->requests[3].interval, 0.5f);

    // The configuration outlives the frame while the script holds it.
    battle->frames(2);
    EXPECT_EQ(run("CFun.createBullet(bullet, 0, 0)"), "");
    EXPECT_EQ(battle->requests.size(), 5u);

    // A wrong userdata is an argument error and asks for nothing.
    EXPECT_NE(run("CFun.createBullet(qm.BuffConfig.propBuff(1, 1), 0, 0)").find("qm.BulletConfig"), std::string::npos);
    EXPECT_FALSE(run("CFun.createAoe(bullet, 0, 0)").empty());
    EXPECT_FALSE(run("qm.BulletConfig.createLock(30009, o, atk, 7)").empty());
    EXPECT_EQ(text("getmetatable(atk)"), "false");
    EXPECT_EQ(battle->requests.size(), 5u);
    run("bullet = nil atk = nil collectgarbage()");
}

TEST_F(LuaBridgeTest, ThePackagedSkillScriptsCastEndToEnd) {
    QMBaseEnemy* enemy = battle->enemy(20001, engine::Vec2(700, 400));
    while (enemy->getInvulnerable() > 0) enemy->reduceInvulnerable();
    QMUnitState* stats = hero->getState();
    stats->SetBaseValue(StateType::AttackRangeMin, 0);
    stats->SetBaseValue(StateType::AttackRange, 900);

    auto* meteor = battle->skill<QMLuaMainSkill>(90001, hero);
    ASSERT_TRUE(meteor->hasScript());
    meteor->onBorn();
    meteor->active(engine::Vec2(800, 420));
    meteor->onCast();
    battle->frames(15);
    ASSERT_EQ(battle->requests.size(), 2u);
    EXPECT_EQ(battle->requests[0].id, 40003);
    EXPECT_EQ(battle->requests[0].x, 800.0f);
    EXPECT_EQ(battle->requests[0].atk.attackValue, 160); // 100 x 1.2 + 40
    EXPECT_EQ(battle->requests[0].buffs.size(), 2u);
    EXPECT_EQ(battle->requests[1].id, 30034);
    EXPECT_NEAR(battle->requests[1].angle, meteor->getAngle(), 1e-4);
    battle->requests.clear();

    auto* spark = battle->skill<QMLuaSubSkill>(90002, hero);
    ASSERT_TRUE(spark->hasScript());
    spark->onCast();
    battle->frames(15);
    ASSERT_EQ(battle->requests.size(), 4u);
    EXPECT_EQ(battle->requests[0].id, 30025);
    EXPECT_EQ(battle->requests[1].id, 40010);
    EXPECT_EQ(battle->requests[2].id, 30043);
    EXPECT_EQ(battle->requests[3].buffs.size(), 2u);
}

} // namespace
