#include "engine/platform/lua/LuaEngine.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/platform/lua/LuaRunGuard.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr int kMaxTableDepth = 16;

std::unique_ptr<LuaEngine> g_instance;

std::string normalRoot(const std::string& dir) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(dir, ec);
    if (ec) p = dir;
    std::string s = p.lexically_normal().string();
    if (s.empty() || s.back() != '/') s.push_back('/');
    return s;
}

// `path` has passed the path check.
bool findPackagedScript(const std::string& path, std::string& text) {
    FileUtils* files = FileUtils::getInstance();
    const std::string writable = normalRoot(files->getWritablePath());
    for (const std::string& searchPath : files->getSearchPaths()) {
        const std::string root = normalRoot(searchPath);
        if (root == writable) continue;
        const std::string full = root + path;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(full, ec)) continue;
        std::vector<std::uint8_t> bytes;
        if (!files->getContents(full, bytes)) return false;
        text.assign(bytes.begin(), bytes.end());
        return true;
    }
    return false;
}

// Pushes the compiled chunk (0) or an error message (a Lua error code).
int loadPackaged(lua_State* L, const std::string& path) {
    std::string text;
    if (!LuaEngine::readScript(path, text)) {
        lua_pushfstring(L, "cannot read packaged script '%s'", path.c_str());
        return LUA_ERRFILE;
    }
    const std::string chunkName = "@" + path;
    return luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str());
}

int traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (message == nullptr) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
            message = lua_tostring(L, -1);
        } else {
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        }
    }
    luaL_traceback(L, L, message, 1);
    return 1;
}

int packagedDofile(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (loadPackaged(L, path) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

int packagedLoadfile(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    if (loadPackaged(L, path) == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int logPrint(lua_State* L) {
    int n = lua_gettop(L);
    lua_getglobal(L, "tostring");
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, n + 1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (lua_type(L, -1) != LUA_TSTRING) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) luaL_addchar(&b, '\t');
        luaL_addvalue(&b);
    }
    luaL_pushresult(&b);
    log("%s", lua_tostring(L, -1));
    return 0;
}

// The candidates for a module name: "a.b" -> "lua/a/b.lua", and a name
// written as a path stands for itself.
std::vector<std::string> moduleCandidates(const std::string& name) {
    std::vector<std::string> out;
    bool dotted = !name.empty() && name.find('/') == std::string::npos && name.front() != '.' && name.back() != '.' &&
        name.find("..") == std::string::npos;
    if (dotted) {
        std::string path = name;
        for (char& c : path) {
            if (c == '.') c = '/';
        }
        out.push_back("lua/" + path + ".lua");
    }
    if (name.find('/') != std::string::npos || (name.size() > 4 && name.compare(name.size() - 4, 4, ".lua") == 0)) {
        out.push_back(name);
    }
    return out;
}

// package.loaders entry. Pushes the loader, a "not found" text, or (returning
// false) an error message for the caller to raise.
bool searchPackaged(lua_State* L, const std::string& name) {
    std::string tried;
    for (const std::string& candidate : moduleCandidates(name)) {
        if (!FileUtils::isSafeRelativePath(candidate)) {
            tried += "\n\tno packaged script '" + candidate + "' (unsafe path)";
            continue;
        }
        std::string text;
        if (!findPackagedScript(candidate, text)) {
            tried += "\n\tno packaged script '" + candidate + "'";
            continue;
        }
        const std::string chunkName = "@" + candidate;
        if (luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str()) != 0) {
            lua_pushfstring(L, "error loading module '%s' from '%s':\n\t%s", name.c_str(), candidate.c_str(),
                            lua_tostring(L, -1));
            return false;
        }
        return true;
    }
    if (tried.empty()) tried = "\n\tno packaged script for '" + name + "'";
    lua_pushstring(L, tried.c_str());
    return true;
}

int packagedSearcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    if (!searchPackaged(L, name)) return lua_error(L);
    return 1;
}

void openLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

void removeField(lua_State* L, const char* library, const char* name) {
    lua_getglobal(L, library);
    lua_pushnil(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

Value toValueAt(lua_State* L, int index, int depth) {
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN: return Value(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER: return Value(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING: {
            size_t len = 0;
            const char* s = lua_tolstring(L, index, &len);
            return Value(std::string(s, len));
        }
        case LUA_TTABLE: break;
        default: return Value();
    }
    if (depth >= kMaxTableDepth) return Value();

    const size_t length = lua_objlen(L, index);
    size_t keys = 0;
    bool sequence = true;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        ++keys;
        lua_Number k = lua_type(L, -2) == LUA_TNUMBER ? lua_tonumber(L, -2) : 0;
        if (k < 1 || k > static_cast<lua_Number>(length) || k != static_cast<lua_Number>(static_cast<size_t>(k))) {
            sequence = false;
        }
        lua_pop(L, 1);
    }
    if (sequence && keys == length && length > 0) {
        ValueVector v;
        v.reserve(length);
        for (size_t i = 1; i <= length; ++i) {
            lua_rawgeti(L, index, static_cast<int>(i));
            v.push_back(toValueAt(L, lua_gettop(L), depth + 1));
            lua_pop(L, 1);
        }
        return Value(std::move(v));
    }
    ValueMap m;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        int keyType = lua_type(L, -2);
        if (keyType == LUA_TSTRING || keyType == LUA_TNUMBER) {
            lua_pushvalue(L, -2); // converting a copy keeps lua_next's key intact
            std::string key = lua_tostring(L, -1);
            lua_pop(L, 1);
            m.emplace(std::move(key), toValueAt(L, lua_gettop(L), depth + 1));
        }
        lua_pop(L, 1);
    }
    return Value(std::move(m));
}

} // namespace

LuaEngine* LuaEngine::getInstance() {
    if (!g_instance) g_instance = std::make_unique<LuaEngine>();
    return g_instance.get();
}

void LuaEngine::resetInstance() { g_instance.reset(); }

LuaEngine::LuaEngine() : L_(luaL_newstate()) {
    if (L_ == nullptr) {
        logError("lua: can not create the state");
        return;
    }
    openLibrary(L_, luaopen_base, "");
    openLibrary(L_, luaopen_package, LUA_LOADLIBNAME);
    openLibrary(L_, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L_, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L_, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L_, luaopen_bit, LUA_BITLIBNAME);
    openLibrary(L_, luaopen_jit, LUA_JITLIBNAME);
    openLibrary(L_, luaopen_debug, LUA_DBLIBNAME);

    // The run guard counts interpreted instructions; compiled code would
    // escape it, and so would a script that turned the compiler back on or
    // replaced the hook.
    luaJIT_setmode(L_, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    removeField(L_, LUA_JITLIBNAME, "on");
    removeField(L_, LUA_DBLIBNAME, "sethook");

    lua_register(L_, "dofile", packagedDofile);
    lua_register(L_, "loadfile", packagedLoadfile);
    lua_register(L_, "print", logPrint);

    // require: the preload table, then the packaged tree; no file-system
    // path, no C modules.
    lua_getglobal(L_, LUA_LOADLIBNAME);
    lua_pushnil(L_);
    lua_setfield(L_, -2, "loadlib");
    lua_pushstring(L_, "");
    lua_setfield(L_, -2, "path");
    lua_pushstring(L_, "");
    lua_setfield(L_, -2, "cpath");
    lua_getfield(L_, -1, "loaders");
    lua_rawgeti(L_, -1, 1);
    lua_newtable(L_);
    lua_insert(L_, -2);
    lua_rawseti(L_, -2, 1);
    lua_pushcfunction(L_, packagedSearcher);
    lua_rawseti(L_, -2, 2);
    lua_setfield(L_, -3, "loaders");
    lua_pop(L_, 2);
}

LuaEngine::~LuaEngine() {
    if (L_ != nullptr) lua_close(L_);
}

bool LuaEngine::report(std::string text, std::string* error) {
    if (error != nullptr) {
        *error = std::move(text);
    } else {
        logError("[lua error]%s", text.c_str());
    }
    return false;
}

bool LuaEngine::readScript(const std::string& path, std::string& text) {
    if (!FileUtils::isSafeRelativePath(path)) return false;
    if (findPackagedScript(path, text)) return true;
    logError("lua: no packaged script \"%s\"", path.c_str());
    return false;
}

bool LuaEngine::protectedCall(int nargs, int nresults, std::string* error) {
    const int base = lua_gettop(L_) - nargs;
    lua_pushcfunction(L_, traceback);
    lua_insert(L_, base);
    const LuaRunGuard guard(L_);
    const int rc = lua_pcall(L_, nargs, nresults, base);
    lua_remove(L_, base);
    if (rc == 0) return true;
    const char* message = lua_tostring(L_, -1);
    std::string text = message != nullptr ? message : "(no error message)";
    lua_pop(L_, 1);
    return report(std::move(text), error);
}

bool LuaEngine::executeString(std::string_view code, std::string* error, const char* chunkName, int nresults) {
    const std::string name = chunkName != nullptr ? std::string(chunkName) : std::string(code);
    if (luaL_loadbuffer(L_, code.data(), code.size(), name.c_str()) != 0) {
        std::string text = lua_tostring(L_, -1);
        lua_pop(L_, 1);
        return report(std::move(text), error);
    }
    return protectedCall(0, nresults, error);
}

bool LuaEngine::executeScriptFile(const std::string& path, std::string* error, int nresults) {
    if (loadPackaged(L_, path) != 0) {
        std::string text = lua_tostring(L_, -1);
        lua_pop(L_, 1);
        return report(std::move(text), error);
    }
    return protectedCall(0, nresults, error);
}

bool LuaEngine::callFunction(std::string_view dottedName, const ValueVector& args, ValueVector* results,
                             std::string* error) {
    const int top = lua_gettop(L_);
    pushGlobal(dottedName);
    if (!lua_isfunction(L_, -1)) {
        lua_settop(L_, top);
        return report("'" + std::string(dottedName) + "' is not a function", error);
    }
    for (const Value& v : args) pushValue(v);
    if (!protectedCall(static_cast<int>(args.size()), LUA_MULTRET, error)) return false;
    if (results != nullptr) {
        results->clear();
        for (int i = top + 1; i <= lua_gettop(L_); ++i) results->push_back(toValue(i));
    }
    lua_settop(L_, top);
    return true;
}

void LuaEngine::pushGlobal(std::string_view dottedName) {
    lua_pushvalue(L_, LUA_GLOBALSINDEX);
    bool any = false;
    size_t start = 0;
    while (start <= dottedName.size()) {
        size_t end = dottedName.find('.', start);
        if (end == std::string_view::npos) end = dottedName.size();
        if (end > start) {
            any = true;
            if (!lua_istable(L_, -1)) {
                lua_pop(L_, 1);
                lua_pushnil(L_);
                return;
            }
            const std::string piece(dottedName.substr(start, end - start));
            lua_getfield(L_, -1, piece.c_str());
            lua_remove(L_, -2);
        }
        start = end + 1;
    }
    if (!any) {
        lua_pop(L_, 1);
        lua_pushnil(L_);
    }
}

void LuaEngine::pushValue(const Value& value) {
    switch (value.getType()) {
        case Value::Type::None: lua_pushnil(L_); return;
        case Value::Type::Byte:
        case Value::Type::Integer:
        case Value::Type::Float:
        case Value::Type::Double: lua_pushnumber(L_, value.asDouble()); return;
        case Value::Type::Unsigned: lua_pushnumber(L_, static_cast<double>(value.asUnsignedInt())); return;
        case Value::Type::Boolean: lua_pushboolean(L_, value.asBool() ? 1 : 0); return;
        case Value::Type::String: {
            const std::string s = value.asString();
            lua_pushlstring(L_, s.data(), s.size());
            return;
        }
        case Value::Type::Vector: {
            const ValueVector& v = value.asValueVector();
            lua_createtable(L_, static_cast<int>(v.size()), 0);
            for (size_t i = 0; i < v.size(); ++i) {
                pushValue(v[i]);
                lua_rawseti(L_, -2, static_cast<int>(i + 1));
            }
            return;
        }
        case Value::Type::Map: {
            const ValueMap& m = value.asValueMap();
            lua_createtable(L_, 0, static_cast<int>(m.size()));
            for (const auto& [key, v] : m) {
                lua_pushlstring(L_, key.data(), key.size());
                pushValue(v);
                lua_rawset(L_, -3);
            }
            return;
        }
        case Value::Type::IntKeyMap: {
            const ValueMapIntKey& m = value.asIntKeyMap();
            lua_createtable(L_, 0, static_cast<int>(m.size()));
            for (const auto& [key, v] : m) {
                pushValue(v);
                lua_rawseti(L_, -2, key);
            }
            return;
        }
    }
    lua_pushnil(L_);
}

Value LuaEngine::toValue(int index) {
    const int absolute = index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L_) + index + 1;
    return toValueAt(L_, absolute, 0);
}

void LuaEngine::registerModule(const char* name, const luaL_Reg* functions) {
    static const luaL_Reg none[] = {{nullptr, nullptr}};
    luaL_register(L_, name, functions != nullptr ? functions : none);
    lua_pop(L_, 1);
}

void LuaEngine::registerType(const char* typeName, const luaL_Reg* metamethods, const luaL_Reg* methods,
                             const luaL_Reg* constructors) {
    luaL_newmetatable(L_, typeName);
    if (metamethods != nullptr) luaL_register(L_, nullptr, metamethods);
    if (methods != nullptr) {
        luaL_register(L_, nullptr, methods);
        lua_getfield(L_, -1, "__index");
        const bool hasIndex = !lua_isnil(L_, -1);
        lua_pop(L_, 1);
        if (!hasIndex) {
            lua_pushvalue(L_, -1);
            lua_setfield(L_, -2, "__index");
        }
    }
    lua_pop(L_, 1);
    if (constructors != nullptr) registerModule(typeName, constructors);
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::LuaEngine", engine::ResetRank::kPlatform + 5,
                                                        &engine::LuaEngine::resetInstance};
