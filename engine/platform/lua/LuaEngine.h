#pragma once
// The engine's one Lua state (LuaJIT, Lua 5.1 API).
//
// Libraries: base, package, table, string, math, bit, jit, debug and
// coroutine; io, os and ffi are left out. The JIT compiler is off and
// jit.on and debug.sethook are gone, so the run guard (LuaRunGuard: every
// protected call has a budget of instructions) sees every instruction. Scripts come only from the packaged
// asset tree: the search paths of FileUtils other than the writable directory,
// so a file the data update wrote there is never run. `require "a.b"` finds
// "lua/a/b.lua" (or a name given as a path, "lua/a/b.lua"); `dofile` and
// `loadfile` read through the same packaged tree; every name passes the path
// check of FileUtils. `require` of C modules and package.loadlib are gone.
// `print` writes to the engine log.
//
// Runs and calls are protected and add a traceback to runtime errors. Error
// text goes to the caller's `error` string when one is given, otherwise it is
// logged as "[lua error]<text>". Every member leaves the stack as it found
// it, except where it says it leaves results.
//
// Main thread only.

#include "engine/base/Value.h"

#include <lua.hpp>

#include <string>
#include <string_view>

namespace engine {

class LuaEngine {
public:
    static LuaEngine* getInstance();
    // Closes the state (collecting every userdata) and forgets the instance.
    static void resetInstance();

    LuaEngine();
    ~LuaEngine();
    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    lua_State* getLuaState() const { return L_; }

    // Compiles and runs `code`. `chunkName` names it in messages (default: the
    // code itself). On success `nresults` results (LUA_MULTRET: all) are left
    // on the stack; on failure nothing is.
    bool executeString(std::string_view code, std::string* error = nullptr, const char* chunkName = nullptr,
                       int nresults = 0);
    // The same for a script of the packaged asset tree ("lua/init.lua").
    bool executeScriptFile(const std::string& path, std::string* error = nullptr, int nresults = 0);

    // The text of a packaged script; false when the path fails the check or no
    // package holds it (logged).
    static bool readScript(const std::string& path, std::string& text);

    // With a function and its `nargs` arguments on top: the protected call.
    // On success the results replace them; on failure all of them are popped.
    bool protectedCall(int nargs, int nresults, std::string* error = nullptr);

    // Calls the function reached by a dotted name ("EC.sendEvent", "print")
    // with `args`; `results`, when given, receives every result.
    bool callFunction(std::string_view dottedName, const ValueVector& args, ValueVector* results = nullptr,
                      std::string* error = nullptr);

    // Pushes the value reached by a dotted name; nil when a piece is missing
    // or not a table. Empty pieces are skipped ("EC..sendEvent").
    void pushGlobal(std::string_view dottedName);
    // Vectors become sequences, maps tables; numbers become Lua numbers.
    void pushValue(const Value& value);
    // Sequences become vectors, other tables maps (number keys as text);
    // functions, userdata and threads become none.
    Value toValue(int index);

    // A module table reached by a dotted name ("CFun"), filled with the
    // null-terminated `functions`.
    void registerModule(const char* name, const luaL_Reg* functions);
    // A userdata type: the metatable registered under `typeName`
    // ("qm.AtkValue") gets `metamethods`; `methods`, when given, go into it
    // too and become its __index unless `metamethods` set one; the module of
    // the same dotted name gets `constructors`. Each list may be null.
    void registerType(const char* typeName, const luaL_Reg* metamethods, const luaL_Reg* methods = nullptr,
                      const luaL_Reg* constructors = nullptr);

private:
    bool report(std::string text, std::string* error);

    lua_State* L_ = nullptr;
};

} // namespace engine
