// The script helpers and the event call into EC.sendEvent, against the
// engine's real LuaJIT state.

#include "support/ProcessState.h"
#include "Classes/Foundation/Lua/LuaFunc.h"
#include "Classes/Foundation/Lua/LuaHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/lua/LuaEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::LuaEngine;
using engine::Value;
using engine::ValueMap;

// The tests work on the Lua state that LuaEngine hands out, so each one must clear what it leaves
// on the stack; TearDown fails the test otherwise.
class LuaHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the six X characters, which is why it gets the
        // string's own buffer and the result is read from the same string.
        std::string pattern = (fs::temp_directory_path() / "qm-luahelper-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        writable_ = pattern;
        enginetest::resetProcessState();
        engine::FileUtils::getInstance()->setWritablePath(writable_);
        engine::FileUtils::getInstance()->setSearchPaths({QM_TESTS_DIR "/Classes/Foundation/Lua/fixtures/package/"});
        L = LuaEngine::getInstance()->getLuaState();
    }
    // The stack is checked before the reset, while L is still the state the test worked on.
    void TearDown() override {
        EXPECT_EQ(lua_gettop(L), 0) << "the stack was left unbalanced";
        enginetest::resetProcessState();
        fs::remove_all(writable_);
    }
    // Results of the chunk stay on the stack, so a caller that runs "return ..." has to clear
    // them. A failed ASSERT leaves only this helper, and the test goes on. The "=" makes Lua show
    // the chunk name as it stands, "test", in messages.
    void run(const std::string& code) { ASSERT_EQ(LuaHelper::dostring(L, code, "=test"), 0); }

    std::string writable_;
    lua_State* L = nullptr;
};

// Results lie in return order, 7 at index 1 and "seven" at index 2. A missing file counts as
// success and pushes nothing, so the status alone does not tell whether a script ran.
TEST_F(LuaHelperTest, DofileKeepsEveryResultAndAMissingFileRunsEmpty) {
    ASSERT_EQ(LuaHelper::dofile(L, "lua/returns_two.lua"), 0);
    ASSERT_EQ(lua_gettop(L), 2);
    EXPECT_EQ(lua_tointeger(L, 1), 7);
    EXPECT_STREQ(lua_tostring(L, 2), "seven");
    lua_settop(L, 0);

    EXPECT_EQ(LuaHelper::dofile(L, "lua/not_there.lua"), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

// One script fails to compile and the other fails while running. Both must give a nonzero status
// and leave exactly one value, the message, for the caller to remove.
TEST_F(LuaHelperTest, CompileAndRunErrorsAreLoggedAndLeaveTheirMessage) {
    struct Case {
        const char* path;
        const char* fragment;
    };
    for (const Case& c : {Case{"lua/broken.lua", "broken.lua:"}, Case{"lua/raises.lua", "raised on purpose"}}) {
        engine::LogCapture log;
        EXPECT_NE(LuaHelper::dofile(L, c.path), 0) << c.path;
        ASSERT_EQ(lua_gettop(L), 1) << c.path;
        EXPECT_NE(std::string(lua_tostring(L, -1)).find(c.fragment), std::string::npos) << lua_tostring(L, -1);
        EXPECT_TRUE(log.contains("[lua error]")) << c.path;
        lua_settop(L, 0);
    }
}

TEST_F(LuaHelperTest, ScriptsComeOnlyFromThePackageAndGetNoOsOrIo) {
    // A script the data update could have written is never run.
    std::filesystem::create_directories(writable_ + "/lua");
    {
        std::FILE* f = std::fopen((writable_ + "/lua/planted.lua").c_str(), "w");
        std::fputs("planted = true", f);
        std::fclose(f);
    }
    // A script that is not found also returns 0, so this result proves nothing by itself; the
    // proof is that the global planted is still nil afterwards.
    EXPECT_EQ(LuaHelper::dofile(L, "lua/planted.lua"), 0);
    EXPECT_EQ(LuaHelper::dofile(L, "../outside.lua"), 0);
    run("return planted == nil and io == nil and os == nil");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_settop(L, 0);
}

// An empty part in the path is skipped, so "EC..n" reaches the number 3. Going deeper into a
// number, as in "EC.n.deeper", gives nil and not a Lua error.
TEST_F(LuaHelperTest, GetglobalPushesExactlyOneValue) {
    run("EC = { sendEvent = function() end, n = 3 }");
    struct Case {
        const char* name;
        int type;
    };
    for (const Case& c :
         {Case{"EC.sendEvent", LUA_TFUNCTION}, Case{"EC..n", LUA_TNUMBER}, Case{"EC.n.deeper", LUA_TNIL},
          Case{"Missing.piece", LUA_TNIL}, Case{"", LUA_TNIL}, Case{"EC", LUA_TTABLE}}) {
        lua_pushinteger(L, 99); // something beneath that must stay
        LuaHelper::getglobal(L, c.name);
        EXPECT_EQ(lua_gettop(L), 2) << c.name;
        EXPECT_EQ(lua_type(L, -1), c.type) << c.name;
        EXPECT_EQ(lua_tointeger(L, 1), 99) << c.name;
        lua_settop(L, 0);
    }
}

// The containers and the empty value must leave no key behind. The float 2.5 has an exact binary
// form, so comparing it with Lua's double is reliable.
TEST_F(LuaHelperTest, PushtableKeepsScalarsAndSkipsContainers) {
    ValueMap map{{"i", Value(3)},          {"f", Value(2.5f)}, {"b", Value(true)},
                 {"s", Value("text")},     {"u", Value(7u)},   {"v", Value(engine::ValueVector{Value(1)})},
                 {"m", Value(ValueMap{})}, {"none", Value()}};
    LuaHelper::pushtable(L, map);
    lua_setglobal(L, "t");
    run("return t.i == 3 and t.f == 2.5 and t.b == true and t.s == 'text' and t.u == 7 "
        "and t.v == nil and t.m == nil and t.none == nil");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_settop(L, 0);
}

TEST_F(LuaHelperTest, SendEventCallsEcOnlyWhenItIsAFunction) {
    // No EC at all, EC without sendEvent, sendEvent not a function: nothing, stack balanced.
    for (const char* setup : {"EC = nil", "EC = {}", "EC = { sendEvent = 5 }"}) {
        run(setup);
        LuaFunc::getInstance()->sendEvent("x", {});
        EXPECT_EQ(lua_gettop(L), 0) << setup;
    }
    // The handler stores its arguments in a global, since sendEvent hands no result back; count 4
    // then reads as "quest:4".
    run("EC = { sendEvent = function(name, t) got = name .. ':' .. tostring(t.count) end }");
    LuaFunc::getInstance()->sendEvent("quest", {{"count", Value(4)}});
    run("return got");
    EXPECT_STREQ(lua_tostring(L, -1), "quest:4");
    lua_settop(L, 0);

    // An error in the handler is logged and its message is taken off the stack, whereas dofile
    // leaves the message to its caller.
    engine::LogCapture log;
    run("EC.sendEvent = function() error('boom') end");
    LuaFunc::getInstance()->sendEvent("x", {});
    EXPECT_TRUE(log.contains("[lua error]"));
    EXPECT_EQ(lua_gettop(L), 0);
}

} // namespace
