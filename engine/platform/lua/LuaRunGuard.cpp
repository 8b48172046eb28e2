#include "engine/platform/lua/LuaRunGuard.h"

#include <new>

namespace engine {
namespace {

// Per state (the registry is shared by the state's coroutines, and so is the
// hook): how deep C++ has entered Lua, and whether the current outermost call
// has spent its budget.
struct RunState {
    int depth = 0;
    bool spent = false;
};

char g_runStateKey;

RunState& runState(lua_State* L) {
    lua_pushlightuserdata(L, &g_runStateKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* state = static_cast<RunState*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (state != nullptr) return *state;
    lua_pushlightuserdata(L, &g_runStateKey);
    state = new (lua_newuserdata(L, sizeof(RunState))) RunState();
    lua_rawset(L, LUA_REGISTRYINDEX);
    return *state;
}

void onBudgetSpent(lua_State* L, lua_Debug* where) {
    RunState& state = runState(L);
    if (!state.spent) {
        state.spent = true;
        // From now on every instruction raises, so no pcall inside the
        // script can catch the stop and carry on.
        lua_sethook(L, onBudgetSpent, LUA_MASKCOUNT, 1);
    }
    // Raised from the hook, so the usual position prefix would name no
    // script: name the line that was running.
    if (lua_getinfo(L, "Sl", where) != 0 && where->currentline > 0) {
        luaL_error(L, "%s:%d: %s", where->short_src, where->currentline, LuaRunGuard::message());
    }
    luaL_error(L, "%s", LuaRunGuard::message());
}

} // namespace

void LuaRunGuard::prepare(lua_State* L) { runState(L); }

const char* LuaRunGuard::message() { return "script ran too long"; }

LuaRunGuard::LuaRunGuard(lua_State* L) : L_(L) {
    RunState& state = runState(L_);
    if (state.depth++ == 0) {
        state.spent = false;
        lua_sethook(L_, onBudgetSpent, LUA_MASKCOUNT, kInstructionBudget);
    }
}

LuaRunGuard::~LuaRunGuard() {
    RunState& state = runState(L_);
    if (--state.depth == 0) {
        state.spent = false;
        lua_sethook(L_, nullptr, 0, 0);
    }
}

} // namespace engine
