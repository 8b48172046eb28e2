#pragma once
// The engine's one Lua state (LuaJIT, Lua 5.1 API).
//
// Libraries: base (with coroutine), package, table, string, math, bit and
// jit; io, os, ffi and debug are left out. Scripts are untrusted data, so the
// state offers nothing that reaches below the language: no debug library, no
// string.dump, no newproxy, no jit.util or jit.profile, and every chunk is
// loaded as text (load and loadstring refuse precompiled chunks, and so do
// dofile, loadfile and require). The JIT compiler is off and jit.on is gone,
// so the run guard (LuaRunGuard: every protected call has a budget of
// instructions) sees every instruction. Scripts come only from the packaged
// asset tree: the search paths of FileUtils other than the writable directory,
// so a file the data update wrote there is never run. `require "a.b"` finds
// "lua/a/b.lua" (or a name given as a path, "lua/a/b.lua"); `dofile` and
// `loadfile` read through the same packaged tree; every name passes the path
// check of FileUtils. `require` of C modules and package.loadlib are gone.
// `print` writes to the engine log.
//
// Protected entry: LuaJIT ends the process when an error is raised outside
// every protected call, and almost any API call may raise one: a push that
// allocates may start a collection, which runs finalizers (__gc); a lookup
// may run a metamethod. So C++ enters the state only through `protect` (C++
// work run inside a protected call) or `callProtected` (a function already on
// the stack), and every member below goes through them. Runs and calls add a
// traceback to runtime errors. Error text goes to the caller's `error` string
// when one is given, otherwise it is logged as "[lua error]<text>". Every
// member leaves the stack as it found it, except where it says it leaves
// results.
//
// Main thread only.

#include "engine/base/Value.h"

#include <lua.hpp>

#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// A reference to C++ work that runs inside a protected call: any callable
// `int(lua_State*)` that may push, call and raise Lua errors freely and
// returns how many results it pushed. It keeps no copy, so the callable must
// outlive the call (a lambda written in the call does).
class LuaWork {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, LuaWork>>>
    LuaWork(F&& work) // NOLINT: converts from any callable on purpose
        : call_([](void* context, lua_State* L) { return (*static_cast<std::remove_reference_t<F>*>(context))(L); }),
          context_(const_cast<void*>(static_cast<const void*>(&work))) {}
    int operator()(lua_State* L) const { return call_(context_, L); }

private:
    int (*call_)(void*, lua_State*);
    void* context_;
};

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

    // The protected entry for C++ work on a state this class made: the `nargs`
    // values on top become the work's arguments (1..nargs inside it); the
    // work runs under the run guard; an error raised anywhere in it, by a
    // script, a metamethod, a finalizer or the guard, ends the work. Returns
    // the status: 0 with `nresults` results (LUA_MULTRET: all) replacing the
    // arguments, or the error code with the message (a string, with a
    // traceback for runtime errors) replacing them.
    static int runProtected(lua_State* L, int nargs, int nresults, LuaWork work);
    // The same, reporting the error (to `error`, or the log) and leaving
    // nothing on failure.
    static bool protect(lua_State* L, int nargs, int nresults, LuaWork work, std::string* error = nullptr);
    // Work that pushes exactly one value, protected: when it fails (logged),
    // nil takes the value's place.
    static void pushProtected(lua_State* L, LuaWork work);
    // With a function and its `nargs` arguments on top: the protected call,
    // status and stack as runProtected leaves them.
    static int callProtected(lua_State* L, int nargs, int nresults);
    // Compiles `text` as a text chunk (a precompiled chunk is refused),
    // protected. Pushes the chunk and returns 0, or pushes the message and
    // returns the error code.
    static int loadText(lua_State* L, std::string_view text, const char* chunkName);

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
    // The pushes before it were the caller's own: work that pushes values
    // which may allocate belongs in `protect`.
    bool protectedCall(int nargs, int nresults, std::string* error = nullptr);

    // Calls the function reached by a dotted name ("EC.sendEvent", "print")
    // with `args`; `results`, when given, receives every result.
    bool callFunction(std::string_view dottedName, const ValueVector& args, ValueVector* results = nullptr,
                      std::string* error = nullptr);

    // Pushes the value reached by a dotted name; nil when a piece is missing
    // or not a table, or when a metamethod on the way raised (logged). Empty
    // pieces are skipped ("EC..sendEvent").
    void pushGlobal(std::string_view dottedName);
    // Vectors become sequences, maps tables; numbers become Lua numbers.
    // Pushes exactly one value (nil, logged, when the state fails).
    void pushValue(const Value& value);
    // Sequences become vectors, other tables maps (number keys as text);
    // functions, userdata and threads become none.
    Value toValue(int index);

    // A module table reached by a dotted name ("CFun"), filled with the
    // null-terminated `functions`. False (logged) when the state fails.
    static bool registerModule(lua_State* L, const char* name, const luaL_Reg* functions);
    // A userdata type: the metatable registered under `typeName`
    // ("qm.AtkValue") gets `metamethods`; `methods`, when given, go into a
    // table of their own that becomes its __index unless `metamethods` set
    // one; the module of the same dotted name gets `constructors`. Each list
    // may be null. Scripts never reach the metatable: getmetatable answers
    // false, and no method or field leads to it, so a binding that checks its
    // userdata with luaL_checkudata (the registry's metatable, which scripts
    // cannot reach) can trust the type.
    static bool registerType(lua_State* L, const char* typeName, const luaL_Reg* metamethods,
                             const luaL_Reg* methods = nullptr, const luaL_Reg* constructors = nullptr);

    // Hands an error's text to `error`, or logs it as "[lua error]<text>".
    // Always false.
    static bool report(std::string text, std::string* error);

private:
    lua_State* L_ = nullptr;
};

} // namespace engine
