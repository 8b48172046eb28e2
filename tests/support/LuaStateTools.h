#pragma once
// What tests (and the fuzz seeds) do to a Lua state from outside.
//
// A garbage collection that raises, on demand: plantRaisingFinalizer leaves an
// unreachable userdata whose __gc raises "raised by a finalizer", with the
// collector set so that the very next allocation in the state runs a whole
// cycle, and so the finalizer. Whatever C++ does next that allocates (a push
// of a string, a table, a call) meets the error; outside protected mode
// LuaJIT would end the process. restoreCollector puts LuaJIT's defaults back.

#include <lua.hpp>

#include <string>

namespace luatest {

constexpr const char* kFinalizerError = "raised by a finalizer";

inline int raiseWhileCollected(lua_State* L) { return luaL_error(L, "%s", kFinalizerError); }

inline void plantRaisingFinalizer(lua_State* L) {
    lua_gc(L, LUA_GCSETPAUSE, 0);   // the next cycle starts at once
    lua_gc(L, LUA_GCSETSTEPMUL, 0); // and one step runs all of it
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_newuserdata(L, 1);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, raiseWhileCollected);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

inline void restoreCollector(lua_State* L) {
    lua_gc(L, LUA_GCSETPAUSE, 200);
    lua_gc(L, LUA_GCSETSTEPMUL, 200);
}

// The chunk LuaJIT itself compiles from `code`: the bytes a packaged file
// would hold in place of text.
inline std::string precompiled(const std::string& code) {
    lua_State* L = luaL_newstate();
    std::string bytes;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=precompiled") == 0) {
        lua_dump(
            L,
            [](lua_State*, const void* p, size_t n, void* out) {
                static_cast<std::string*>(out)->append(static_cast<const char*>(p), n);
                return 0;
            },
            &bytes);
    }
    lua_close(L);
    return bytes;
}

} // namespace luatest
