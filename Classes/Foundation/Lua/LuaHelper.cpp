#include "Classes/Foundation/Lua/LuaHelper.h"

#include "Classes/Foundation/Tools/VornTools.h"
#include "engine/base/Log.h"
#include "engine/platform/lua/LuaEngine.h"
#include "engine/platform/lua/LuaRunGuard.h"

namespace {

int traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (message == nullptr) message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    luaL_traceback(L, L, message, 1);
    return 1;
}

void logError(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    engine::logError("[lua error]%s", message != nullptr ? message : "(no message)");
}

// With a compiled chunk on top: runs it, keeping every result.
int runChunk(lua_State* L) {
    const int base = lua_gettop(L); // the chunk
    lua_pushcfunction(L, traceback);
    lua_insert(L, base);
    const engine::LuaRunGuard guard(L);
    const int status = lua_pcall(L, 0, LUA_MULTRET, base);
    lua_remove(L, base);
    if (status != 0) logError(L);
    return status;
}

} // namespace

int LuaHelper::dofile(lua_State* L, const std::string& path) {
    std::string text;
    // A script the package does not hold runs as an empty chunk; readScript has
    // logged why (missing or a refused name).
    engine::LuaEngine::readScript(path, text);
    return dostring(L, text, "@" + path);
}

int LuaHelper::dostring(lua_State* L, std::string_view text, const std::string& chunkName) {
    const int status = luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str());
    if (status != 0) {
        logError(L);
        return status;
    }
    return runChunk(L);
}

void LuaHelper::pushtable(lua_State* L, const engine::ValueMap& map) {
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
            default: continue;
        }
        lua_setfield(L, -2, key.c_str());
    }
}

void LuaHelper::getglobal(lua_State* L, std::string_view dottedName) {
    const std::vector<std::string> pieces = VornTools::SpliteString(std::string(dottedName), ".");
    if (pieces.empty()) {
        lua_pushnil(L);
        return;
    }
    lua_getglobal(L, pieces.front().c_str());
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        lua_getfield(L, -1, pieces[i].c_str());
        lua_remove(L, -2);
    }
}
