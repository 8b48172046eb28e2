// The script side of skills against the engine's real LuaJIT: hooks and their
// order, scripts that fail, CFun and the qm userdata, handles that must be
// refused, and the two packaged skill scripts cast end to end.

#include "support/LuaStateTools.h"
#include "support/SkillBattle.h"

#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"
#include "Classes/Battle/Skill/QMPossiveSkill.h"
#include "Classes/Battle/Skill/QMScriptRef.h"
#include "Classes/Foundation/Lua/LuaFunc.h"
#include "Classes/Net/Logic/QMQuestLogic.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using skilltest::SkillBattle;
using skilltest::skillRow;

// The rows built from these ids in SetUp all name the script Recorder, so skills of different
// kinds can be compared on the same hooks.
constexpr int kMain = 99201;
constexpr int kPassive = 99202;
constexpr int kSub = 99203;

// Each hook appends its name and whether self is the table stored in Skills under its own
// skillRef. "onBorn:true" thus shows both that the hook ran and that it was handed its own
// instance. The global calls must exist first, or the hooks raise an error.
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

// Read in binary mode so the script reaches Lua byte for byte. A file that cannot be opened gives
// an empty text, which attachScript then turns down because it returns no table.
std::string fixture(const std::string& name) {
    std::ifstream in(QM_TESTS_DIR "/Classes/Battle/Lua/fixtures/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts the captured log into one text, to be shown when an expectation fails.
std::string joined(const engine::LogCapture& log) {
    std::string all;
    for (const std::string& line : log.lines()) all += line + "\n";
    return all;
}

// Gives each test a fresh battle with three skill rows, one hero and an empty calls list, and
// checks after each test that the Lua stack is empty. Tests talk to Lua through run for statements
// and text for expressions.
class LuaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle = std::make_unique<SkillBattle>(skilltest::SkillRows{
            skillRow(kMain, 1, "Recorder", "twice", R"([{"baseVal":1.5,"stepVal":0.5}])", 5, 2),
            skillRow(kPassive, 3, "Recorder", "", "[]"),
            skillRow(kSub, 2, "Recorder", "skill2", "[]", 1, 0),
        });
        // Written before a test makes a skill, because making a skill loads the script its row
        // names.
        battle->writeScript("Recorder", kRecorder);
        QMGameState::getInstance()->mode = GameMode::Pve;
        hero = battle->hero(10001, engine::Vec2(200, 400));
        ASSERT_NE(hero, nullptr);
        L = engine::LuaEngine::getInstance()->getLuaState();
        // Reset for each test, since the recorder's hooks only append to it.
        run("calls = {}");
    }
    void TearDown() override {
        // Whatever enters Lua must pop what it pushed; a value left behind at any point of the
        // test shows up here.
        EXPECT_EQ(lua_gettop(L), 0) << "the Lua stack was left unbalanced";
        battle.reset();
    }

    // Runs a chunk; the error text, empty on success.
    std::string run(const std::string& code) {
        // The return value of executeString is not needed, as the error text already tells success
        // from failure. The leading = in the chunk name makes Lua print the name as it stands in
        // messages.
        std::string error;
        engine::LuaEngine::getInstance()->executeString(code, &error, "=test");
        return error;
    }
    // Evaluates an expression and gives its value as text, or the message behind "error: ", the
    // prefix the tables below look for. tostring takes the first value only, so expressions with
    // two results join them themselves.
    std::string text(const std::string& expression) {
        std::string error;
        if (!engine::LuaEngine::getInstance()->executeString("return tostring(" + expression + ")", &error, "=test", 1))
            return "error: " + error;
        // Copied before the pop: the pointer from lua_tostring is good only while the value is on
        // the stack.
        std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        return value;
    }
    // Makes a handle known to the script under a global name. Light userdata are equal when their
    // addresses are, so a ref set here equals the one CFun answers for the same object.
    void setGlobalRef(const char* name, void* ref) {
        lua_pushlightuserdata(L, ref);
        lua_setglobal(L, name);
    }
    std::string calls() { return text("table.concat(calls, ',')"); }

    std::unique_ptr<SkillBattle> battle;
    QMBaseHero* hero = nullptr;
    // Borrowed from the engine's LuaEngine; the tests never close it.
    lua_State* L = nullptr;
};

TEST_F(LuaBridgeTest, HooksRunWithTheirOwnTableInTheCastOrder) {
    auto* skill = battle->skill<QMLuaMainSkill>(kMain, hero);
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(skill->hasScript());
    skill->onBorn();
    skill->active(engine::Vec2(600, 400));
    skill->onCast();
    // Gives the cast's animation time to raise its two e_ult events before the skill is ended,
    // which fixes their place between onCast and onSkillEnd.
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
    // One script file, two skills: the tables must differ, or state kept in self would leak from
    // one skill to the other, while ownerRef is the same because both belong to hero.
    setGlobalRef("a", skill->luaRef());
    setGlobalRef("b", passive->luaRef());
    EXPECT_EQ(text("Skills[a] ~= Skills[b] and Skills[a].ownerRef == Skills[b].ownerRef"), "true");

    // The entry goes with the skill.
    skill->removeFromParent();
    // Taking the skill off its parent does not have to free it at once; the frame lets pending
    // releases happen.
    battle->frames(1);
    // The global a still holds the old address. It serves as a table key here and is never
    // followed, so the lookup is fine after the skill is gone.
    EXPECT_EQ(text("Skills[a]"), "nil");
}

TEST_F(LuaBridgeTest, AScriptThatFailsLeavesTheSkillWorkingWithoutIt) {
    // Four ways for a script to give no instance table: it does not compile, it raises while
    // loading, it returns nothing, or it returns something other than a table.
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
        // A new capture for each round, so that a message from an earlier case cannot satisfy this
        // one.
        engine::LogCapture log;
        EXPECT_FALSE(skill->attachScript(c.script, std::string("=") + c.name)) << c.name;
        EXPECT_TRUE(log.contains("[lua error]")) << c.name;
        EXPECT_EQ(lua_gettop(L), 0) << c.name;
    }
    // A row naming a path is refused before anything is read.
    const char* names[] = {"../outside", "a.b", "lua/skills/Recorder"};
    for (const char* name : names) {
        // The row is changed in place and has to be changed before the skill is made, since that
        // is when the name is read. Each of the three names holds a dot or a slash. The refusal
        // costs the skill its script, not its existence.
        QMDataManager::getInstance()->m_SkillInfo->getInfoById(kSub)->luaName = name;
        engine::LogCapture log;
        QMBaseSkill* skill = battle->skill(kSub, hero);
        ASSERT_NE(skill, nullptr);
        EXPECT_FALSE(skill->hasScript()) << name;
        EXPECT_TRUE(log.contains("script name refused")) << name;
    }
    // An error inside a hook is logged and the cast goes on.
    QMBaseSkill* skill = battle->skill(kMain, hero);
    // This table replaces the recorder for the one skill, and its only hook raises.
    ASSERT_TRUE(skill->attachScript("return { onCast = function() error('in the hook') end }", "=hook"));
    engine::LogCapture log;
    static_cast<QMLuaMainSkill*>(skill)->active(engine::Vec2(600, 400));
    skill->onCast();
    EXPECT_TRUE(log.contains("in the hook"));
    // No other skill in the test was cast, so the single event belongs to the cast whose hook
    // failed.
    EXPECT_EQ(battle->castEvents.size(), 1u); // EVENT_HERO_MAIN_SKILL_START still raised
}

TEST_F(LuaBridgeTest, ScriptMetamethodsNeverRunOutsideProtectedMode) {
    // An instance table that refuses writes still gets its handles; hooks may be inherited.
    QMBaseSkill* skill = battle->skill(kMain, hero);
    // Assigning any new key to this table raises, so the handles can only get in by a raw write.
    // Looking up onCast, in contrast, has to follow __index, because the hook sits in Base.
    // "inherited true" shows both at once.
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
    // sendEvent is removed with rawset so that the next lookup misses and falls through to the
    // raising __index.
    ASSERT_EQ(
        run("rawset(EC, 'sendEvent', nil) setmetatable(EC, { __index = function(_, k) error('no field ' .. k) end })"),
        "");
    // The error comes from looking the function up, before any call is made, and is logged all the
    // same.
    LuaFunc::getInstance()->sendEvent("quest", {});
    EXPECT_TRUE(log.contains("no field sendEvent"));
    // Removed while _G still raises and Skills is still missing, so that the skill's own clean-up
    // meets the same conditions.
    skill->removeFromParent();
    battle->frames(1);
    // Puts the globals back in a usable state; the metatable has to go first, as it raises on each
    // missing name.
    run("setmetatable(_G, nil) Skills = {}");
}

TEST_F(LuaBridgeTest, CFunAnswersForLiveHandlesAndRefusesTheRest) {
    // Level 3 of a value with base 1.5 and step 0.5 gives 1.5 + 2 x 0.5 = 2.5, the answer expected
    // from getSkillValue below.
    auto* skill = battle->skill<QMLuaMainSkill>(kMain, hero, 3);
    auto* sub = battle->skill<QMLuaSubSkill>(kSub, hero);
    QMBaseEnemy* enemy = battle->enemy(20001, engine::Vec2(900, 400));
    setGlobalRef("s", skill->luaRef());
    setGlobalRef("sub", sub->luaRef());
    setGlobalRef("o", QMScriptRef::of(hero));
    setGlobalRef("e", QMScriptRef::of(enemy));
    // Stores the target that the two getMainSkillTarget calls read back. From (200, 400) to (200,
    // 500) the direction is 90 degrees.
    skill->active(engine::Vec2(200, 500)); // straight above the hero

    struct Case {
        const char* expression;
        std::string expected; // "error: ..." matched by prefix
    };
    // Lua prints a whole number without a fraction, so the expected text is built from ints; the
    // comparison relies on the fire position having whole coordinates.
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
        // A search from the end that may start only at position 0 is a test for the prefix. The
        // exact wording of the refusals is checked in EveryCallOfTheBridgeChecksItsArguments.
        if (c.expected.rfind("error: ", 0) == 0) {
            EXPECT_EQ(got.rfind("error: ", 0), 0u) << c.expression << " gave " << got;
        } else {
            EXPECT_EQ(got, c.expected) << c.expression;
        }
    }

    // A handle kept after its skill or unit went away finds nothing.
    sub->removeFromParent();
    // The two objects go away while the globals e and sub keep their addresses. The frame lets the
    // objects be freed, so CFun has to recognise a dead handle without following it.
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

    // The defaults of a new attack value, in one line: type 1, value 1, no crit rate, crit damage
    // 1. The brackets make the empty animation name visible, and an unknown field reads as nil.
    EXPECT_EQ(text("(function() local a = qm.AtkValue.create() return table.concat({a.attackType, a.attackValue, "
                   "a.critRate, a.critDamage, '[' .. a.hitAniName .. ']', tostring(a.other)}, ' ') end)()"),
              "1 1 0 1 [] nil");
    // Writing a known field sticks, while writing an unknown one is ignored without an error and
    // still reads as nil.
    EXPECT_EQ(text("(function() local a = qm.AtkValue.create() a.critDamage = 2 a.other = 5 "
                   "return a.critRate .. ' ' .. a.critDamage .. ' ' .. tostring(a.other) end)()"),
              "0 2 nil");
    // A text that is no number raises an error, unlike '12' in the table below, which Lua can
    // convert.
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
    // Fractions are cut toward zero, so 30.9 gives 30 and -2.5 gives -2. Values beyond the range
    // of a 32-bit int stop at its ends, infinity included, and 0/0, which is not a number, becomes
    // 0.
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
    // One request for each create call, in the order of the script: the locked bullet, the
    // unlocked one, the one without hits, then the area.
    ASSERT_EQ(battle->requests.size(), 4u);
    const auto& lock = battle->requests[0];
    EXPECT_EQ(lock.id, 30009);
    EXPECT_EQ(lock.target, enemy);
    EXPECT_EQ(lock.atk.attackValue, 30);
    EXPECT_EQ(lock.scale, 1.5f);
    ASSERT_EQ(lock.buffs.size(), 3u);
    // Buff 0 came from the dot call and buff 1 from the colon call. If the colon form took the
    // table qm.BuffConfig for the first argument, the values would have shifted by one.
    EXPECT_EQ(lock.buffs[0].props, lock.buffs[1].props);
    EXPECT_EQ(lock.buffs[0].duration, lock.buffs[1].duration);
    // Set through dot before the buff was added to the bullet. The script then dropped dot and
    // forced a collection, so the name can only come from the bullet's own copy.
    EXPECT_EQ(lock.buffs[0].loopAni, "buff_9");
    EXPECT_EQ(lock.buffs[2].tickCount, 3);
    EXPECT_EQ(battle->requests[1].angle, 45.0f);
    // -1 is handed on as the script gave it, not clamped to 0.
    EXPECT_EQ(battle->requests[1].hitLimit, -1);
    EXPECT_EQ(battle->requests[2].targetPos.x, 700.0f);
    EXPECT_EQ(battle->requests[3].id, 40010);
    // The optional last argument of createInterval; the 0.5 before it is the interval.
    EXPECT_EQ(battle->requests[3].targetType, 2);
    EXPECT_EQ(battle->requests[3].interval, 0.5f);

    // The configuration outlives the frame while the script holds it.
    battle->frames(2);
    // The global bullet still refers to its userdata after two frames, and using it a second time
    // makes a fifth request.
    EXPECT_EQ(run("CFun.createBullet(bullet, 0, 0)"), "");
    EXPECT_EQ(battle->requests.size(), 5u);

    // A wrong userdata is an argument error and asks for nothing.
    EXPECT_NE(run("CFun.createBullet(qm.BuffConfig.propBuff(1, 1), 0, 0)").find("qm.BulletConfig"), std::string::npos);
    EXPECT_FALSE(run("CFun.createAoe(bullet, 0, 0)").empty());
    EXPECT_FALSE(run("qm.BulletConfig.createLock(30009, o, atk, 7)").empty());
    // Lua's getmetatable answers the __metatable field when a metatable has one. A false there
    // keeps scripts from getting hold of the table shared by all values of the type.
    EXPECT_EQ(text("getmetatable(atk)"), "false");
    // Still five: the refused calls above failed before they asked for anything.
    EXPECT_EQ(battle->requests.size(), 5u);
    // Drops the last references and collects now, so the userdata are finalised while the battle
    // still stands.
    run("bullet = nil atk = nil collectgarbage()");
}

TEST_F(LuaBridgeTest, EscapeAttemptsAreRefusedAndTheSkillGoesOn) {
    // Compiled bytecode under a packaged script name, for the cases that load it by file or by
    // require. If it ever ran, its hook would leave 'bytecode' in calls.
    battle->writeScript("Binary", luatest::precompiled("return { onCast = function() calls[#calls + 1] = 'bytecode' end }"));
    struct Case {
        const char* script; // fixtures/escape/<script>.lua: the attempt in onCast, onSkillEnd counts
        const char* error;
    };
    const Case cases[] = {
        {"debug_registry", "attempt to index global 'debug' (a nil value)"},
        {"require_debug", "module 'debug' not found"},
        {"string_dump", "attempt to call field 'dump' (a nil value)"},
        {"newproxy", "attempt to call global 'newproxy' (a nil value)"},
        {"loadstring_binary", "attempt to load chunk with wrong mode"},
        {"load_binary_mode", "attempt to load chunk with wrong mode"},
        {"load_binary_reader", "attempt to load chunk with wrong mode"},
        {"getmetatable_userdata", "attempt to index local 'mt' (a boolean value)"},
        {"index_metatable", "bad argument #1 to 'rawset' (table expected, got nil)"},
        {"setmetatable_userdata", "bad argument #1 to 'setmetatable' (table expected, got userdata)"},
        {"rawset_userdata", "bad argument #1 to 'rawset' (table expected, got userdata)"},
        {"type_confusion", "qm.BuffConfig:addProp: argument 1 must be qm.BuffConfig, got userdata"},
        {"jit_util", "module 'jit.util' not found"},
        {"jit_on", "attempt to call field 'on' (a nil value)"},
        {"runaway", "script ran too long"},
        {"dofile_binary", "attempt to load chunk with wrong mode"},
        {"require_binary", "lua/skills/Binary.lua':\n\tattempt to load chunk with wrong mode"},
    };
    // Each script tries its forbidden step in onCast and must fail with the message listed,
    // without harm to later hooks or to the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto* skill = static_cast<QMLuaMainSkill*>(battle->skill(kMain, hero));
        // A fixture that is missing reads as an empty text and fails here, rather than passing as
        // a refusal.
        ASSERT_TRUE(skill->attachScript(fixture(std::string("escape/") + c.script + ".lua"), c.script));
        // The ref is needed afterwards to look the instance up in Skills and read its counter.
        setGlobalRef("s", skill->luaRef());
        {
            engine::LogCapture log;
            skill->active(engine::Vec2(600, 400));
            skill->onCast();
            // Exactly one: the refusal is reported once and sets off no further errors in the same
            // cast.
            EXPECT_EQ(log.count("[lua error]"), 1u) << joined(log);
            EXPECT_TRUE(log.contains(c.error)) << joined(log);
        }
        skill->onSkillEnd();
        // onSkillEnd ran once, on the same table whose onCast had just failed. For the runaway
        // script it also shows that the limit which stopped one hook does not stop the next.
        EXPECT_EQ(text("Skills[s].ended"), "1") << "the skill's script goes on";
        EXPECT_EQ(text("calls[1]"), "nil") << "no bytecode ran";
        EXPECT_EQ(lua_gettop(L), 0);
    }

    // A precompiled chunk as a skill's own packaged script: the skill goes without it.
    QMDataManager::getInstance()->m_SkillInfo->getInfoById(kSub)->luaName = "Binary";
    engine::LogCapture log;
    QMBaseSkill* skill = battle->skill(kSub, hero);
    ASSERT_NE(skill, nullptr);
    // Text and bytecode are told apart when the chunk is loaded, so none of it is executed and the
    // skill is still made.
    EXPECT_FALSE(skill->hasScript());
    EXPECT_TRUE(log.contains("[lua error]attempt to load chunk with wrong mode")) << joined(log);

    // No bridge metatable is reachable from a value of its type.
    for (const char* value : {"qm.AtkValue.create()", "qm.BuffConfig.propBuff(1, 1)",
                              "qm.BulletConfig.createNoHit(30025, o, 0, 0)",
                              "qm.AoeConfig.createInstant(40003, o, qm.AtkValue.create(), 10, 10)"}) {
        setGlobalRef("o", QMScriptRef::of(hero));
        // Three answers joined without a gap: getmetatable gives false, and __index and __gc are
        // treated like unknown fields and read as nil, hence "falsenilnil".
        EXPECT_EQ(text(std::string("(function() local v = ") + value +
                       " return tostring(getmetatable(v)) .. tostring(v.__index) .. tostring(v.__gc) end)()"),
                  "falsenilnil")
            << value;
    }
}

TEST_F(LuaBridgeTest, EveryCallOfTheBridgeChecksItsArguments) {
    auto* skill = battle->skill<QMLuaMainSkill>(kMain, hero);
    setGlobalRef("s", skill->luaRef());
    setGlobalRef("o", QMScriptRef::of(hero));
    // The cases share these globals, so a refused call must leave them as usable as before.
    ASSERT_EQ(run("atk = qm.AtkValue.create() buff = qm.BuffConfig.propBuff(1, 1) "
                  "bullet = qm.BulletConfig.createNoHit(30025, o, 0, 0) "
                  "area = qm.AoeConfig.createInstant(40003, o, atk, 10, 10)"),
              "");
    // For a constructor or CFun the table before a colon is not counted, so
    // qm.BuffConfig:propBuff(1) got 1 argument. For a method the object does count:
    // buff:addProp(1) got 2, and 'attack' in buff:addProp('attack', 0.5) is argument 2. In
    // buff.addProp(1, 0.5) the object is absent and the count is 2 again, one short.
    struct Case {
        const char* call;
        const char* error;
    };
    const Case cases[] = {
        {"CFun.getSkillAtkType()", "CFun.getSkillAtkType: expected 1 argument, got 0"},
        {"CFun.getSkillAtkType(s, 1)", "CFun.getSkillAtkType: expected 1 argument, got 2"},
        {"CFun.getUnitState(o)", "CFun.getUnitState: expected 2 arguments, got 1"},
        {"CFun:getUnitState(o)", "CFun.getUnitState: expected 2 arguments, got 1"},
        {"CFun.getUnitState()", "CFun.getUnitState: expected 2 arguments, got 0"},
        {"CFun.getUnitState(o, 'attack')", "CFun.getUnitState: argument 2 must be a number, got string"},
        {"CFun.getUnitState(o, 0)", "CFun.getUnitState: argument 2 must be a state type from 1 to 11"},
        {"CFun.getFirePos()", "CFun.getFirePos: expected 1 argument, got 0"},
        {"CFun.getFirePos(s)", "CFun.getFirePos: argument 1 is a bad unit handle"},
        {"CFun.getSkillOwner(o)", "CFun.getSkillOwner: argument 1 is a bad skill handle"},
        {"CFun.getSkillValue(s)", "CFun.getSkillValue: expected 2 arguments, got 1"},
        {"CFun.getSkillValue(s, 0/0)", "CFun.getSkillValue: argument 2 is no skill value"},
        {"CFun.getSkillValue(s, {})", "CFun.getSkillValue: argument 2 must be a number, got table"},
        {"CFun.getSkillId()", "CFun.getSkillId: expected 1 argument, got 0"},
        {"CFun.getMainSkillTargetPos(o)", "CFun.getMainSkillTargetPos: argument 1 is a bad main skill handle"},
        {"CFun.getMainSkillTargetDirection()", "CFun.getMainSkillTargetDirection: expected 1 argument, got 0"},
        {"CFun.getSubSkillTargetPos(s)", "CFun.getSubSkillTargetPos: argument 1 is a bad hero handle"},
        {"CFun.createBullet(bullet, 1)", "CFun.createBullet: expected 3 arguments, got 2"},
        {"CFun.createBullet(area, 1, 2)", "CFun.createBullet: argument 1 must be qm.BulletConfig, got userdata"},
        {"CFun.createAoe(area, 1, 'two')", "CFun.createAoe: argument 3 must be a number, got string"},
        {"CFun.createAoe(bullet, 1, 2)", "CFun.createAoe: argument 1 must be qm.AoeConfig, got userdata"},
        {"qm.AtkValue.create(1)", "qm.AtkValue.create: expected 0 arguments, got 1"},
        {"atk.critRate = 'high'", "qm.AtkValue: critRate must be a number, got string"},
        {"atk.hitAniName = {}", "qm.AtkValue: hitAniName must be a string, got table"},
        {"qm.BuffConfig.propBuff(1)", "qm.BuffConfig.propBuff: expected 2 arguments, got 1"},
        {"qm.BuffConfig:propBuff(1)", "qm.BuffConfig.propBuff: expected 2 arguments, got 1"},
        {"qm.BuffConfig.propBuff()", "qm.BuffConfig.propBuff: expected 2 arguments, got 0"},
        {"qm.BuffConfig.freezeBuff(1, 'long')", "qm.BuffConfig.freezeBuff: argument 2 must be a number, got string"},
        {"qm.BuffConfig.knockBackBuff(1)", "qm.BuffConfig.knockBackBuff: expected 2 arguments, got 1"},
        {"qm.BuffConfig.slowBuff(1, 2)", "qm.BuffConfig.slowBuff: expected 3 arguments, got 2"},
        {"qm.BuffConfig.stunBuff(1, 2)", "qm.BuffConfig.stunBuff: expected 3 arguments, got 2"},
        {"qm.BuffConfig.burnBuff(1, 2, atk)", "qm.BuffConfig.burnBuff: expected 4 arguments, got 3"},
        {"qm.BuffConfig.posionBuff(1, 2, buff, 3)", "qm.BuffConfig.posionBuff: argument 3 must be qm.AtkValue"},
        {"qm.BuffConfig.vineBuff(1, 2, nil, 3)", "qm.BuffConfig.vineBuff: argument 3 must be qm.AtkValue, got nil"},
        {"buff:addProp(1)", "qm.BuffConfig:addProp: expected 3 arguments, got 2"},
        {"buff.addProp(1, 0.5)", "qm.BuffConfig:addProp: expected 3 arguments, got 2"},
        {"buff:addProp('attack', 0.5)", "qm.BuffConfig:addProp: argument 2 must be a number, got string"},
        {"buff:setAni('', 'loop', 2)", "qm.BuffConfig:setAni: expected 5 arguments, got 4"},
        {"buff:setAni('', {}, 2, 1)", "qm.BuffConfig:setAni: argument 3 must be a string, got table"},
        {"qm.BulletConfig.createLock(30009, o, atk)", "qm.BulletConfig.createLock: expected 4 arguments, got 3"},
        {"qm.BulletConfig.createLock(30009, o, atk, 7)", "qm.BulletConfig.createLock: argument 4 is a bad unit handle"},
        {"qm.BulletConfig.createUnlock(30034, o, atk, 45)", "qm.BulletConfig.createUnlock: expected 5 arguments, got 4"},
        {"qm.BulletConfig.createNoHit(30025, o, 0)", "qm.BulletConfig.createNoHit: expected 4 arguments, got 3"},
        {"bullet:addBuffConfig()", "qm.BulletConfig:addBuffConfig: expected 2 arguments, got 1"},
        {"bullet:addBuffConfig(atk)", "qm.BulletConfig:addBuffConfig: argument 2 must be qm.BuffConfig, got userdata"},
        {"bullet:setBulletScale()", "qm.BulletConfig:setBulletScale: expected 2 arguments, got 1"},
        {"qm.AoeConfig.createInstant(40003, o, atk, 10)", "qm.AoeConfig.createInstant: expected 5 to 6 arguments, got 4"},
        {"qm.AoeConfig.createInstant(40003, o, atk, 10, 10, 3)",
         "qm.AoeConfig.createInstant: argument 6 must be a target type 1, 2 or 4"},
        {"qm.AoeConfig.createInterval(40010, o, atk, 10, 10, 2)",
         "qm.AoeConfig.createInterval: expected 7 to 8 arguments, got 6"},
        {"area:addBuffConfig(bullet)", "qm.AoeConfig:addBuffConfig: argument 2 must be qm.BuffConfig, got userdata"},
    };
    for (const Case& c : cases) {
        const std::string error = run(c.call);
        // Looked for inside the message, because Lua puts the chunk name and line in front of it.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.call << " gave " << error;
    }
    EXPECT_TRUE(battle->requests.empty()) << "a refused call asks for nothing";
    // Frees the shared values for collection, so they do not stay behind in the Lua state.
    run("atk, buff, bullet, area = nil");
}

// Lua may run a finalizer during any allocation, so its error can surface in a call that has
// nothing to do with it. Each way from the game into Lua is therefore entered with such a
// finalizer waiting, and must log the error and return with a clean stack.
TEST_F(LuaBridgeTest, AFinalizerThatRaisesIsALoggedErrorWhereverTheGameEntersLua) {
    auto* skill = battle->skill<QMLuaMainSkill>(kMain, hero);
    ASSERT_TRUE(skill->hasScript());
    // Gives setQuestState a quest 7 to find, so that entry gets as far as calling a script
    // function.
    ASSERT_EQ(run("Quests = { [7] = { setState = function(self, s) calls[#calls + 1] = 'quest ' .. s end } }"), "");
    // Made before any finalizer is planted, so its round meets the error in the destruction and
    // not in the creation.
    QMBaseSkill* doomed = battle->skill(kPassive, hero);
    // A way into Lua, with a name for the failure message.
    struct Entry {
        const char* what;
        std::function<void()> enter;
    };
    const Entry entries[] = {
        {"a hook", [&] { skill->onBorn(); }},
        {"an animation event", [&] { skill->onAnimationEvent("e_ult"); }},
        {"a cast", [&] {
             // Both calls belong to one entry: active sets the target that a main skill's cast
             // needs.
             skill->active(engine::Vec2(600, 400));
             skill->onCast();
         }},
        {"a script attached", [&] { battle->skill(kMain, hero)->attachScript(kRecorder, "=again"); }},
        {"a script loaded from the package", [&] { battle->skill(kSub, hero); }},
        {"a skill destroyed", [&] {
             // Draining the pool frees the skill here and now, without running a frame that might
             // enter Lua by another way.
             doomed->removeFromParent();
             engine::AutoreleasePool::instance().drain();
         }},
        {"an event for the scripts", [&] { LuaFunc::getInstance()->sendEvent("quest", {{"id", engine::Value(7)}}); }},
        {"a quest state", [&] { QMQuestLogic::getInstance()->setQuestState(7, "done"); }},
        {"the bridge registered", [&] { LuaRegister::registerAll(L); }},
        {"a chunk run", [&] { engine::LuaEngine::getInstance()->executeString("local x = {}"); }},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.what);
        // Planted anew for each entry, since the one before has been used up by then.
        luatest::plantRaisingFinalizer(L);
        // Starts after the planting and just before the entry, so the message found must come from
        // the entry itself.
        engine::LogCapture log;
        e.enter();
        EXPECT_TRUE(log.contains(std::string("[lua error]") + luatest::kFinalizerError)) << joined(log);
        EXPECT_EQ(lua_gettop(L), 0);
    }
    luatest::restoreCollector(L);

    // The state goes on: the skill's hooks run as before.
    run("calls = {}");
    skill->onSkillEnd();
    skill->onDead();
    // The skill was made before the loop. Its "true" shows that its place in Skills also survived
    // registering the bridge a second time.
    EXPECT_EQ(calls(), "onSkillEnd:true,onDead:true");
}

TEST_F(LuaBridgeTest, ThePackagedSkillScriptsCastEndToEnd) {
    QMBaseEnemy* enemy = battle->enemy(20001, engine::Vec2(700, 400));
    while (enemy->getInvulnerable() > 0) enemy->reduceInvulnerable();
    QMUnitState* stats = hero->getState();
    // With a range from 0 to 900 the enemy is within reach: it stands at 700, 500 away from the
    // hero at 200.
    stats->SetBaseValue(StateType::AttackRangeMin, 0);
    stats->SetBaseValue(StateType::AttackRange, 900);

    // 90001 and 90002 are not among the rows built in SetUp; their scripts are the packaged ones,
    // not the recorder.
    auto* meteor = battle->skill<QMLuaMainSkill>(90001, hero);
    ASSERT_TRUE(meteor->hasScript());
    meteor->onBorn();
    meteor->active(engine::Vec2(800, 420));
    meteor->onCast();
    // The requests are made in the course of the cast, so some frames have to pass before they are
    // counted.
    battle->frames(15);
    ASSERT_EQ(battle->requests.size(), 2u);
    EXPECT_EQ(battle->requests[0].id, 40003);
    // The area lands on the point given to active, not on the enemy at 700.
    EXPECT_EQ(battle->requests[0].x, 800.0f);
    EXPECT_EQ(battle->requests[0].atk.attackValue, 160); // 100 x 1.2 + 40
    EXPECT_EQ(battle->requests[0].buffs.size(), 2u);
    EXPECT_EQ(battle->requests[1].id, 30034);
    // Compared with a tolerance, because the angle passes through the script's numbers on its way
    // into the request.
    EXPECT_NEAR(battle->requests[1].angle, meteor->getAngle(), 1e-4);
    // Emptied so that the indices below count the second skill's requests from 0.
    battle->requests.clear();

    auto* spark = battle->skill<QMLuaSubSkill>(90002, hero);
    ASSERT_TRUE(spark->hasScript());
    // Cast without active: a sub skill is handed no target point from outside.
    spark->onCast();
    battle->frames(15);
    // The ids checked below also fix the order in which the script asks for its bullets and areas.
    ASSERT_EQ(battle->requests.size(), 4u);
    EXPECT_EQ(battle->requests[0].id, 30025);
    EXPECT_EQ(battle->requests[1].id, 40010);
    EXPECT_EQ(battle->requests[2].id, 30043);
    EXPECT_EQ(battle->requests[3].buffs.size(), 2u);
}

} // namespace
