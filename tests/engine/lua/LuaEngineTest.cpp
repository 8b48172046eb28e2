/*
 * Runs Lua through LuaEngine and checks what comes back: results, error texts, refusals and the
 * state of the stack. Each test starts from a reset process with a new writable directory, and
 * works on the engine's own lua_State through L. Failures are read from the error string passed in
 * or, when none is given, from a captured log. C++ and Lua exchange values on the stack, so a test
 * pops what it leaves there before TearDown checks it. The last part registers C++ functions and
 * userdata types and counts the records freed when the state closes.
 */
#include "support/ProcessState.h"
#include "support/LuaStateTools.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/lua/LuaEngine.h"
#include "engine/platform/lua/LuaRunGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::LuaEngine;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

const std::string kFixtures = QM_TESTS_DIR "/engine/lua/fixtures/";

// A fresh engine whose packaged tree is the fixture package and whose writable
// directory is a new temporary one. Every test ends with an empty stack.
class LuaEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X in place, so it needs a mutable buffer;
        // pattern holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "qm-lua-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        writable_ = pattern;
        enginetest::resetProcessState();
        engine::FileUtils::getInstance()->setWritablePath(writable_);
        engine::FileUtils::getInstance()->setSearchPaths({kFixtures + "package/"});
        // L belongs to the engine and is fetched after the reset. A test that resets the engine
        // itself has to fetch both again, or TearDown would use a closed state.
        lua_ = LuaEngine::getInstance();
        L = lua_->getLuaState();
    }

    void TearDown() override {
        EXPECT_EQ(lua_gettop(L), 0) << "the stack was left unbalanced";
        enginetest::resetProcessState();
        fs::remove_all(writable_);
    }

    // The value of a Lua expression; the stack stays as it was.
    Value eval(const std::string& expression) {
        std::string error;
        // The leading return turns the expression into a chunk with one result, which the last
        // argument asks to keep on the stack. A failure leaves nothing there, so the early return
        // has nothing to pop.
        if (!lua_->executeString("return " + expression, &error, "=eval", 1)) {
            ADD_FAILURE() << expression << ": " << error;
            return Value();
        }
        Value v = lua_->toValue(-1);
        lua_pop(L, 1);
        return v;
    }

    std::string writable_;
    LuaEngine* lua_ = nullptr;
    lua_State* L = nullptr;
};

TEST_F(LuaEngineTest, SyntaxErrorsComeBackAsTheCompilersText) {
    std::string error;
    // A chunk name that starts with = is used in messages without that sign, so the position reads
    // snippet:1:.
    EXPECT_FALSE(lua_->executeString("x = = 1", &error, "=snippet"));
    EXPECT_NE(error.find("snippet:1:"), std::string::npos) << error;
    EXPECT_EQ(lua_gettop(L), 0);

    EXPECT_FALSE(lua_->executeScriptFile("lua/broken.lua", &error));
    EXPECT_NE(error.find("lua/broken.lua:4:"), std::string::npos) << error;
    EXPECT_NE(error.find("'}' expected"), std::string::npos) << error;
    EXPECT_EQ(lua_gettop(L), 0);

    // Without an error string the text goes to the log, as the game reports it.
    engine::LogCapture log;
    EXPECT_FALSE(lua_->executeString("local = 3", nullptr, "=quiet"));
    EXPECT_TRUE(log.contains("[lua error]quiet:1:"));
}

TEST_F(LuaEngineTest, RuntimeErrorsCarryATraceback) {
    std::string error;
    EXPECT_FALSE(lua_->executeString("local function inner() error('boom') end\n"
                                     "local function outer() inner() end\n"
                                     "outer()",
                                     &error, "=nested"));
    EXPECT_NE(error.find("nested:1: boom"), std::string::npos) << error;
    EXPECT_NE(error.find("stack traceback:"), std::string::npos) << error;
    EXPECT_NE(error.find("nested:2:"), std::string::npos) << "the caller's line is listed: " << error;

    EXPECT_FALSE(lua_->executeString("error({})", &error));
    EXPECT_NE(error.find("(error object is a table value)"), std::string::npos) << error;

    ASSERT_TRUE(lua_->executeScriptFile("lua/skills/fireball.lua", &error, 1)) << error;
    ASSERT_TRUE(lua_istable(L, -1));
    // The stack goes from [skill] to [skill, onCast] and then [skill, onCast, skill], the table
    // being passed as its own first argument. The failed call removes the upper two, and the table
    // stays for the lua_pop below.
    lua_getfield(L, -1, "onCast");
    lua_pushvalue(L, -2);
    EXPECT_FALSE(lua_->protectedCall(1, 0, &error));
    EXPECT_NE(error.find("lua/skills/fireball.lua:4: no mana for nil"), std::string::npos) << error;
    EXPECT_EQ(lua_gettop(L), 1) << "a failed call pops the function and its arguments";
    lua_pop(L, 1);
}

// C++ that Lua calls and that runs Lua again, as a skill's createBullet does
// through the battle scene.
int reenter(lua_State* L) {
    const char* code = luaL_checkstring(L, 1);
    // With no error string an inner failure goes to the log and is not raised here, so it is the
    // shared budget that has to stop the outer loop.
    LuaEngine::getInstance()->executeString(code, nullptr, "=inner");
    lua_settop(L, 0);
    return 0;
}

TEST_F(LuaEngineTest, ARunawayScriptIsStoppedWithAnErrorAndTheNextCallRunsInFull) {
    lua_register(L, "reenter", reenter);
    // Each chunk is a single line, so the error is placed at runaway:1:. The second one recurses
    // by a tail call, which uses up no stack and would otherwise run for ever instead of
    // overflowing.
    const char* runaways[] = {
        "while true do end",
        "local function f() return f() end f()",
        "local n = 0 repeat n = n + 1 until n < 0",
        // Catching the stop does not let the script go on.
        "while true do pcall(function() while true do end end) end",
        "while true do pcall(error, 'again') end",
        "while true do coroutine.wrap(function() while true do end end)() end",
        "local co = coroutine.create(function() while true do end end) while true do coroutine.resume(co) end",
        // Calls back into C++ that runs Lua share the outer call's budget.
        "while true do reenter('for i = 1, 1000 do end') end",
        // Nothing turns the counting off.
        "jit.on() while true do end",
        "debug.sethook() while true do end",
    };
    for (const char* code : runaways) {
        std::string error;
        EXPECT_FALSE(lua_->executeString(code, &error, "=runaway")) << code;
        EXPECT_NE(error.find("runaway:1:"), std::string::npos) << code << ": " << error;
        // jit.on and debug do not exist in this state, so those two chunks fail at once on a nil
        // value, and the guard's message is not expected from them.
        if (std::string(code).find("jit.on") == std::string::npos &&
            std::string(code).find("sethook") == std::string::npos) {
            EXPECT_NE(error.find(engine::LuaRunGuard::message()), std::string::npos) << code << ": " << error;
        }
        EXPECT_EQ(lua_gettop(L), 0) << code;
    }

    // The budget is per call, not spent over calls: thirty calls of about a
    // fifth of it each (two instructions a turn) all finish.
    const int turns = engine::LuaRunGuard::kInstructionBudget / 10;
    ASSERT_TRUE(lua_->executeString("function work(n) local s = 0 for i = 1, n do s = s + i end return s end"));
    // Thirty calls of a fifth each come to six budgets, so a count carried over from call to call
    // would make this loop fail after the first few.
    for (int i = 0; i < 30; ++i) {
        std::string error;
        EXPECT_TRUE(lua_->executeString("work(" + std::to_string(turns) + ")", &error)) << i << ": " << error;
    }
    EXPECT_EQ(eval("work(10)").asInt(), 55);

    engine::LogCapture log;
    EXPECT_FALSE(lua_->executeString("while true do end", nullptr, "=logged"));
    EXPECT_TRUE(log.contains("[lua error]logged:1: script ran too long"));
}

TEST_F(LuaEngineTest, RequireFindsModulesInThePackagedTreeOnce) {
    std::string error;
    ASSERT_TRUE(lua_->executeString("greeting = require 'util.greeting'", &error)) << error;
    EXPECT_EQ(eval("greeting.hello('ann')").asString(), "HELLO ANN!");
    EXPECT_EQ(eval("require('util.greeting') == greeting").asBool(), true);
    // Still 1 after two requires: the second is answered with the module already loaded, which the
    // line above checks by identity.
    EXPECT_EQ(eval("greeting_loads").asInt(), 1);
    // A name written as a path finds the same script.
    EXPECT_EQ(eval("require('lua/util/strings.lua').shout('x')").asString(), "X!");
}

TEST_F(LuaEngineTest, ScriptsOutsideThePackagedTreeAreRefused) {
    struct Case {
        const char* code;
        const char* reason;
    };
    // The reasons differ by how far a name gets. Paths with a .. part or a leading slash are
    // turned down as unsafe; '..outside' has no slash and is looked up as a module name, which
    // finds nothing; dofile and loadfile report a script they cannot read.
    const Case cases[] = {
        {"require '../outside.lua'", "unsafe path"},
        {"require 'lua/../../outside.lua'", "unsafe path"},
        {"require '/etc/passwd.lua'", "unsafe path"},
        {"require '..outside'", "no packaged script"},
        {"dofile '../outside.lua'", "cannot read packaged script"},
        {"assert(loadfile '/etc/hostname')", "cannot read packaged script"},
        {"require 'util.missing'", "no packaged script 'lua/util/missing.lua'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        engine::LogCapture log;
        std::string error;
        // loadfile reports a failure by returning nil and a message, so its row wraps it in
        // assert; otherwise the chunk would succeed.
        EXPECT_FALSE(lua_->executeString(c.code, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_TRUE(eval("escaped == nil").asBool());
    std::string text;
    EXPECT_FALSE(LuaEngine::readScript("../outside.lua", text));
}

TEST_F(LuaEngineTest, FilesInTheWritableDirectoryAreNeverRun) {
    // What a data update writes is data: a script there neither shadows a
    // packaged one nor adds a module.
    fs::create_directories(writable_ + "/lua/util");
    std::string error;
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(
        "return { shout = function() return 'injected' end }", "lua/util/strings.lua"));
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("injected = true", "lua/util/extra.lua"));
    // With the writable directory among the search paths, an ordinary file lookup can reach both
    // files written above, so it is the engine's own script loading that has to keep them from
    // running.
    engine::FileUtils::getInstance()->addSearchPath(writable_, true);

    EXPECT_EQ(eval("require('util.strings').shout('a')").asString(), "A!");
    EXPECT_FALSE(lua_->executeString("require 'util.extra'", &error));
    EXPECT_FALSE(lua_->executeString("dofile 'lua/util/extra.lua'", &error));
    EXPECT_TRUE(eval("injected == nil").asBool());
}

TEST_F(LuaEngineTest, OnlyTheSafeLibrariesAreThere) {
    // Removing a global is not enough: package.loaded and package.preload could still hand out the
    // library, so they are checked too.
    const char* absent[] = {"io",         "os",       "package.loadlib",         "ffi",
                            "jit.on",     "debug",    "package.loaded.debug",    "string.dump",
                            "newproxy",   "package.preload['jit.util']", "package.preload['jit.profile']"};
    for (const char* name : absent) EXPECT_TRUE(eval(std::string(name) + " == nil").asBool()) << name;
    // Stock Lua 5.1 sets up four package loaders, of which the last three search path or cpath;
    // here only two remain.
    EXPECT_TRUE(eval("package.cpath == '' and package.path == '' and #package.loaders == 2").asBool());
    std::string error;
    for (const char* module : {"ffi", "io", "debug", "jit.util", "jit.profile"}) {
        EXPECT_FALSE(lua_->executeString(std::string("require '") + module + "'", &error)) << module;
    }
    const char* present[] = {"string.format", "table.insert", "math.floor", "bit.band",    "coroutine.wrap",
                             "jit.version",   "pcall",        "setmetatable", "loadstring", "load"};
    for (const char* name : present) EXPECT_TRUE(eval("type(" + std::string(name) + ") ~= 'nil'").asBool()) << name;

    // Text still loads, with a name and an environment; precompiled chunks never do.
    EXPECT_EQ(eval("loadstring('return 1 + 1')()").asInt(), 2);
    // Mode 'b' asks for binary chunks only, yet the text loads: the caller's mode does not decide
    // what is accepted. The fourth argument is the chunk's environment, which is where x gets its
    // 4.
    EXPECT_EQ(eval("load('return x', '=t', 'b', {x = 4})()").asInt(), 4);
    EXPECT_EQ(eval("select(2, loadstring('\\27LJ\\2'))").asString(), "attempt to load chunk with wrong mode");
    EXPECT_FALSE(lua_->executeString("\x1bLJ\x02", &error, "=binary"));
    EXPECT_EQ(error, "attempt to load chunk with wrong mode");
}

TEST_F(LuaEngineTest, AFinalizerThatRaisesIsAnErrorOfTheCallThatMetIt) {
    ASSERT_TRUE(lua_->executeString("function answer() return 42 end"));
    static const luaL_Reg none[] = {{nullptr, nullptr}};
    struct Entry {
        const char* what;
        std::function<void()> enter;
    };
    const Entry entries[] = {
        {"a chunk", [&] { lua_->executeString("local t = {}"); }},
        {"a packaged script", [&] { lua_->executeScriptFile("lua/util/greeting.lua"); }},
        {"a call by name", [&] { lua_->callFunction("answer", {Value("an argument")}); }},
        {"a global pushed", [&] {
             lua_->pushGlobal("string.format");
             lua_pop(L, 1);
         }},
        {"a value pushed", [&] {
             lua_->pushValue(Value(ValueMap{{"key", Value("text")}}));
             lua_pop(L, 1);
         }},
        {"a module registered", [&] { LuaEngine::registerModule(L, "Late", none); }},
        {"a type registered", [&] { LuaEngine::registerType(L, "qm.Late", none, none, none); }},
    };
    // Each way in gets a finalizer planted anew, as Lua runs a finalizer once. No entry passes an
    // error string, so the text has to reach the log.
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.what);
        luatest::plantRaisingFinalizer(L);
        engine::LogCapture log;
        e.enter();
        EXPECT_TRUE(log.contains(std::string("[lua error]") + luatest::kFinalizerError));
        EXPECT_EQ(lua_gettop(L), 0);
    }
    // A pushed value that met the error is nil in its place; a value read back meets none.
    luatest::plantRaisingFinalizer(L);
    lua_->pushValue(Value("lost"));
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    luatest::restoreCollector(L);
    EXPECT_EQ(eval("answer()").asInt(), 42) << "the state goes on";
}

TEST_F(LuaEngineTest, PrintWritesToTheEngineLog) {
    engine::LogCapture log;
    ASSERT_TRUE(lua_->executeString("print('wave', 3, nil, true)"));
    EXPECT_TRUE(log.contains("wave\t3\tnil\ttrue"));
}

TEST_F(LuaEngineTest, FunctionsAreCalledByDottedNameWithValues) {
    std::string error;
    ASSERT_TRUE(lua_->executeString("EC = {}\n"
                                    "function EC.sendEvent(name, t) return name, t.count + 1, t.tag, t.flag end\n"
                                    "function pair() return {1, 'two', {x = 3}}, {a = 1, [7] = 'seven'}, nil end\n"
                                    "function fail() error('broken handler') end",
                                    &error))
        << error;

    ValueVector results;
    ValueMap payload{{"count", Value(41)}, {"tag", Value("t")}, {"flag", Value(false)}};
    ASSERT_TRUE(lua_->callFunction("EC.sendEvent", {Value("battle_end"), Value(payload)}, &results, &error)) << error;
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].asString(), "battle_end");
    EXPECT_EQ(results[1].asDouble(), 42.0);
    EXPECT_EQ(results[2].asString(), "t");
    EXPECT_EQ(results[3].getType(), Value::Type::Boolean);
    EXPECT_EQ(lua_gettop(L), 0);

    // results is reused: it held four values from the last call and has three after this one, so a
    // call replaces the content. The trailing nil counts as a value and arrives as null.
    ASSERT_TRUE(lua_->callFunction("pair", {}, &results, &error)) << error;
    ASSERT_EQ(results.size(), 3u);
    ASSERT_EQ(results[0].getType(), Value::Type::Vector);
    // A table with keys 1 to n becomes a vector counted from 0, so [1] is Lua's second element.
    // Other tables become maps with string keys, which is why the number key 7 is found as "7"
    // below.
    EXPECT_EQ(results[0].asValueVector()[1].asString(), "two");
    EXPECT_EQ(results[0].asValueVector()[2].asValueMap().at("x").asDouble(), 3.0);
    ASSERT_EQ(results[1].getType(), Value::Type::Map);
    EXPECT_EQ(results[1].asValueMap().at("7").asString(), "seven");
    EXPECT_TRUE(results[2].isNull());

    struct Failure {
        const char* name;
        const char* text;
    };
    // EC exists but is a table, EC.missing is absent from a table, and nope.deeper.still breaks
    // off at its first part. Each is reported as not being a function, and the stack stays empty.
    const Failure failures[] = {
        {"fail", "broken handler"},       {"EC.missing", "'EC.missing' is not a function"},
        {"EC", "'EC' is not a function"}, {"nope.deeper.still", "is not a function"},
        {"", "is not a function"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(lua_->callFunction(f.name, {Value(1)}, &results, &error));
        EXPECT_NE(error.find(f.text), std::string::npos) << error;
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

TEST_F(LuaEngineTest, PushGlobalAlwaysPushesExactlyOneValue) {
    ASSERT_TRUE(lua_->executeString("EC = { sendEvent = function() end, n = 5 }"));
    // The double dot in EC..sendEvent makes an empty part, which is skipped. EC.n.deeper tries to
    // look inside the number 5, which must give nil and not a Lua error.
    const std::pair<const char*, int> cases[] = {
        {"EC.sendEvent", LUA_TFUNCTION}, {"EC..sendEvent", LUA_TFUNCTION}, {"EC", LUA_TTABLE},
        {"EC.n.deeper", LUA_TNIL},       {"Missing.x", LUA_TNIL},          {"", LUA_TNIL},
    };
    for (const auto& [name, type] : cases) {
        lua_->pushGlobal(name);
        EXPECT_EQ(lua_gettop(L), 1) << name;
        EXPECT_EQ(lua_type(L, -1), type) << name;
        lua_pop(L, 1);
    }
}

// Userdata types like the game's: a full userdata of one pointer owning a record.
struct Record {
    int attack = 1;
    static inline int collected = 0;
};

constexpr char kRecord[] = "qm.Record";
constexpr char kBox[] = "qm.Box";

template <const char* Type>
Record* checkRecord(lua_State* L) {
    // luaL_checkudata raises a Lua error unless argument 1 carries the metatable of Type, so a box
    // is not accepted where a record is wanted.
    return *static_cast<Record**>(luaL_checkudata(L, 1, Type));
}

template <const char* Type>
int recordCreate(lua_State* L) {
    *static_cast<Record**>(lua_newuserdata(L, sizeof(Record*))) = new Record;
    // The type has to be registered by now: without its metatable the userdata would have no __gc,
    // and the record would not be deleted.
    luaL_getmetatable(L, Type);
    lua_setmetatable(L, -2);
    return 1;
}

template <const char* Type>
int recordGc(lua_State* L) {
    delete checkRecord<Type>(L);
    ++Record::collected;
    return 0;
}

int recordIndex(lua_State* L) {
    Record* r = checkRecord<kRecord>(L);
    if (std::string(luaL_checkstring(L, 2)) == "attack") {
        lua_pushinteger(L, r->attack);
    } else {
        lua_pushnil(L);
    }
    return 1;
}

// Lua calls __newindex with the userdata, the key and the value, so a value that cannot be read as
// a number is reported as argument 3. Other keys are ignored without an error.
int recordNewIndex(lua_State* L) {
    Record* r = checkRecord<kRecord>(L);
    if (std::string(luaL_checkstring(L, 2)) == "attack") r->attack = static_cast<int>(luaL_checkinteger(L, 3));
    return 0;
}

// Changes the box itself, so two calls on a new one take attack from 1 to 2 and then to 4.
int boxDouble(lua_State* L) {
    Record* r = checkRecord<kBox>(L);
    r->attack *= 2;
    lua_pushinteger(L, r->attack);
    return 1;
}

int add(lua_State* L) {
    lua_pushnumber(L, luaL_checknumber(L, 1) + luaL_checknumber(L, 2));
    return 1;
}

TEST_F(LuaEngineTest, GameModulesAndUserdataTypesAreRegistered) {
    static const luaL_Reg module[] = {{"add", add}, {nullptr, nullptr}};
    // Fields through __index and __newindex, as the attack value does it.
    static const luaL_Reg recordMeta[] = {
        {"__index", recordIndex}, {"__newindex", recordNewIndex}, {"__gc", recordGc<kRecord>}, {nullptr, nullptr}};
    static const luaL_Reg recordModule[] = {{"create", recordCreate<kRecord>}, {nullptr, nullptr}};
    // Methods in the metatable, reached with colon syntax, as the buff configuration does it.
    static const luaL_Reg boxMeta[] = {{"__gc", recordGc<kBox>}, {nullptr, nullptr}};
    static const luaL_Reg boxMethods[] = {{"double", boxDouble}, {nullptr, nullptr}};
    static const luaL_Reg boxModule[] = {{"new", recordCreate<kBox>}, {nullptr, nullptr}};

    LuaEngine::registerModule(L, "CFun", module);
    // The record type passes no method list, since its own __index answers field reads; the box
    // type passes one, where b:double() is found.
    LuaEngine::registerType(L, kRecord, recordMeta, nullptr, recordModule);
    LuaEngine::registerType(L, kBox, boxMeta, boxMethods, boxModule);
    EXPECT_EQ(lua_gettop(L), 0);

    EXPECT_EQ(eval("CFun.add(2, 3)").asDouble(), 5.0);
    EXPECT_EQ(eval("(function() local r = qm.Record.create(); r.attack = 7; return r.attack end)()").asInt(), 7);
    EXPECT_TRUE(eval("qm.Record.create().other == nil").asBool());
    EXPECT_EQ(eval("(function() local b = qm.Box.new(); b:double(); return b:double() end)()").asInt(), 4);

    // The last row calls the box method with a dot and hands it a record. It is refused by its
    // metatable, although both userdata hold the same kind of pointer.
    const std::pair<const char*, const char*> argumentErrors[] = {
        {"local r = qm.Record.create(); r.attack = 'strong'", "bad argument #3"},
        {"CFun.add({}, 1)", "bad argument #1 to 'add'"},
        {"qm.Box.new().double(qm.Record.create())", "qm.Box expected, got userdata"},
    };
    for (const auto& [code, text] : argumentErrors) {
        std::string error;
        EXPECT_FALSE(lua_->executeString(code, &error));
        EXPECT_NE(error.find(text), std::string::npos) << error;
    }

    Record::collected = 0;
    LuaEngine::resetInstance();
    // The six are one from each of the three evaluated expressions that create something, one from
    // the first bad argument, and two from the last, a box and a record.
    EXPECT_EQ(Record::collected, 6) << "closing the state collects every record";
    // The old state is closed, so both pointers are fetched again before eval and TearDown use
    // them.
    lua_ = LuaEngine::getInstance();
    L = lua_->getLuaState();
    EXPECT_TRUE(eval("CFun == nil and qm == nil").asBool()) << "a reset starts a new state";
}

} // namespace
