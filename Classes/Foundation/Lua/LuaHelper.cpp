/*
 * Runs script text and pushes C++ maps and dotted globals onto a Lua stack. Both push functions do
 * their work inside pushProtected, because building a table or reading a global can raise a Lua
 * error. Scripts from a file take the same path as scripts from memory, with dostring loading,
 * running and logging.
 */
#include "Classes/Foundation/Lua/LuaHelper.h"

#include "Classes/Foundation/Tools/VornTools.h"
#include "engine/base/Log.h"
#include "engine/platform/lua/LuaEngine.h"

namespace {

// An error value that is neither string nor number gives null here. The message stays on the
// stack.
void logError(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    engine::logError("[lua error]%s", message != nullptr ? message : "(no message)");
}

void pushEntries(lua_State* L, const engine::ValueMap& map) {
    using Type = engine::Value::Type;
    lua_createtable(L, 0, static_cast<int>(map.size()));
    for (const auto& [key, value] : map) {
        switch (value.getType()) {
            case Type::Byte:
            case Type::Integer:
            case Type::Float:
            case Type::Double:
            case Type::Unsigned: lua_pushnumber(L, value.asDouble()); break;
            case Type::Boolean: lua_pushboolean(L, value.asBool() ? 1 : 0); break;
            case Type::String: {
                const std::string text = value.asString();
                lua_pushlstring(L, text.data(), text.size());
                break;
            }
            // Continues the for loop, skipping lua_setfield: nothing was pushed for this type, so
            // the key is left out.
            default: continue;
        }
        lua_setfield(L, -2, key.c_str());
    }
}

void pushGlobal(lua_State* L, std::string_view dottedName) {
    const std::vector<std::string> pieces = VornTools::SpliteString(std::string(dottedName), ".");
    if (pieces.empty()) {
        lua_pushnil(L);
        return;
    }
    // For "EC.sendEvent" this pushes EC, then the loop pushes its sendEvent field and removes EC
    // beneath it, so one value remains.
    lua_getglobal(L, pieces.front().c_str());
    for (size_t i = 1; i < pieces.size(); ++i) {
        // A missing or non-table step gives nil instead of an index error.
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        lua_getfield(L, -1, pieces[i].c_str());
        lua_remove(L, -2);
    }
}

} // namespace

int LuaHelper::dofile(lua_State* L, const std::string& path) {
    std::string text;
    // A script the package does not hold runs as an empty chunk; readScript has
    // logged why (missing or a refused name).
    engine::LuaEngine::readScript(path, text);
    // The "@" tells Lua that the chunk name is a file name, as shown in error messages.
    return dostring(L, text, "@" + path);
}

int LuaHelper::dostring(lua_State* L, std::string_view text, const std::string& chunkName) {
    int status = engine::LuaEngine::loadText(L, text, chunkName.c_str());
    // On success all the chunk's results stay on the stack for the caller.
    if (status == 0) status = engine::LuaEngine::callProtected(L, 0, LUA_MULTRET);
    if (status != 0) logError(L);
    return status;
}

void LuaHelper::pushtable(lua_State* L, const engine::ValueMap& map) {
    engine::LuaEngine::pushProtected(L, [&](lua_State* S) {
        pushEntries(S, map);
        return 1;
    });
}

void LuaHelper::getglobal(lua_State* L, std::string_view dottedName) {
    engine::LuaEngine::pushProtected(L, [&](lua_State* S) {
        pushGlobal(S, dottedName);
        return 1;
    });
}
