#pragma once
// Small helpers over a Lua state (Lua 5.1 API): run a packaged script, push a
// table of engine values, reach a global by a dotted name.
//
// Scripts come only from the packaged asset tree (engine::LuaEngine::readScript
// checks the name and skips the writable directory) and compile as text only.
// Everything here runs protected, pushes included (a push may start a
// collection whose finalizer raises); nothing raises a Lua error into its
// caller. Main thread only.

#include "engine/base/Value.h"

#include <lua.hpp>

#include <string>
#include <string_view>

class LuaHelper {
public:
    // Runs the packaged script `path` with no arguments. 0 on success, with
    // every result left on the stack (a missing file runs as an empty chunk and
    // leaves nothing). Otherwise the Lua error code, with the message left on
    // top and logged as "[lua error]<message>".
    static int dofile(lua_State* L, const std::string& path);

    // The same for a chunk given as text; `chunkName` names it in messages.
    // This is the one way a script's text becomes code, so a harness that feeds
    // scripts from elsewhere (a fuzzer) goes through exactly what the game runs.
    static int dostring(lua_State* L, std::string_view text, const std::string& chunkName);

    // Pushes one new table: string keys; numbers, booleans and strings as
    // themselves; entries of other kinds (none, vector, map) are left out.
    static void pushtable(lua_State* L, const engine::ValueMap& map);

    // Pushes exactly one value: the global reached by `dottedName`
    // ("EC.sendEvent"; empty pieces are skipped). A piece whose parent is not a
    // table, or an empty name, pushes nil and logs nothing: callers probe.
    static void getglobal(lua_State* L, std::string_view dottedName);
};
