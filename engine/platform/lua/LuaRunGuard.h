#pragma once
// Keeps a script that never ends from hanging the game: every call from C++
// into Lua (a protected call, a chunk run) holds a LuaRunGuard, and the
// outermost one gives the whole call, with whatever C++ it calls back into and
// whatever Lua that C++ runs in turn, a budget of interpreted instructions.
// When the budget is spent the running call raises "script ran too long",
// which its protected call logs like any other script error; a script's own
// pcall cannot swallow it, because from then on every further instruction of
// that call raises too. The next outermost call starts with a full budget.
//
// The budget is counted by the interpreter's count hook, which compiled traces
// never run, so the engine's state keeps the JIT compiler off and offers
// scripts neither jit.on nor the debug library (debug.sethook). Library functions written in C
// (a string pattern match, string.rep) count as one instruction each.
//
// Main thread only.

#include <lua.hpp>

namespace engine {

class LuaRunGuard {
public:
    // Interpreted instructions one outermost call may run: far beyond any skill
    // hook or start-up script (thousands), small enough that a runaway loop
    // ends within a frame (a few milliseconds of an empty loop).
    static constexpr int kInstructionBudget = 1'000'000;

    // Makes the state's record of the guard. A guard made without it makes
    // the record itself, an allocation outside protected mode, so the state's
    // set-up calls it protected, before the first call.
    static void prepare(lua_State* L);

    explicit LuaRunGuard(lua_State* L);
    ~LuaRunGuard();
    LuaRunGuard(const LuaRunGuard&) = delete;
    LuaRunGuard& operator=(const LuaRunGuard&) = delete;

    // The text the stopped call raises.
    static const char* message();

private:
    lua_State* L_;
};

} // namespace engine
