/*
 * Owns one LuaJIT state, narrows what scripts can reach in it, and moves code and values between
 * C++ and Lua. The constructor runs setUpState, which registers the runner and traceback functions
 * that later calls depend on. After that, entry into Lua goes through callProtected, which puts
 * the traceback handler under the function and holds a LuaRunGuard for the length of the call. C++
 * work that may raise a Lua error is wrapped as a LuaWork and sent the same way by runProtected.
 * Scripts, whether run by name, by dofile or by require, are looked up in the packaged search
 * paths by findPackagedScript.
 */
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

// Tables at depths 0 to 15 are converted and one at depth 16 becomes an empty Value. This also
// ends a cycle: a table that holds itself yields 16 nested maps and then stops.
constexpr int kMaxTableDepth = 16;

// The load mode of every chunk: precompiled bytecode is never verified by
// LuaJIT, so a hand-made chunk could read and write memory at will.
constexpr const char* kTextOnly = "t";

// Registry keys (light userdata, so reaching them allocates nothing): the
// C function that runs C++ work and the traceback handler, both made once
// when the state is set up, so entering Lua pushes no new object.
char g_runnerKey;
// Only the addresses of these two serve as keys; their contents are never read.
char g_tracebackKey;

void pushRegistered(lua_State* L, char* key) {
    lua_pushlightuserdata(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// The protected side of runProtected: the work's address is the last
// argument.
int runWork(lua_State* L) {
    const auto* work = static_cast<const LuaWork*>(lua_touserdata(L, -1));
    // Popped before the work runs, so the work sees just its own arguments, starting at index 1.
    lua_pop(L, 1);
    return (*work)(L);
}

std::unique_ptr<LuaEngine> g_instance;

// Gives directories one spelling, so they can be compared as text and joined by plain
// concatenation: "/data/app/../res" becomes "/data/res/". If no absolute path can be made, the
// text is used as given. Symbolic links are not resolved.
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
        // The writable directory is passed over even when it is a search path, so a script file
        // saved there at run time does not stand in for a packaged one.
        if (root == writable) continue;
        const std::string full = root + path;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(full, ec)) continue;
        std::vector<std::uint8_t> bytes;
        // The first root that has the file decides. If it can not be read, the search fails rather
        // than falling back to a copy under a later root.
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
    // The "@" tells Lua that the chunk name is a file name, so messages read "lua/a.lua:3: ..."
    // instead of quoting source text.
    const std::string chunkName = "@" + path;
    return luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), kTextOnly);
}

// Message handler for callProtected: it runs at the point of the error, while the failed call's
// stack still exists. An error object that is no string is described by its __tostring, or failing
// that by its type name.
int traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (message == nullptr) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
            message = lua_tostring(L, -1);
        } else {
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        }
    }
    // Level 1 leaves this handler itself out of the trace.
    luaL_traceback(L, L, message, 1);
    return 1;
}

int packagedDofile(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    // Extra arguments are dropped so that the results can be counted: the path stays at index 1, a
    // chunk returning two values leaves the top at 3, and 3 - 1 = 2 are returned.
    lua_settop(L, 1);
    if (loadPackaged(L, path) != 0) return lua_error(L);
    // Unprotected on purpose of propagation: an error in the file travels on to whoever called
    // dofile.
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

int packagedLoadfile(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    if (loadPackaged(L, path) == 0) return 1;
    // Failure is returned, not raised: nil is slipped under the message to give Lua's usual pair
    // of nil and text.
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int logPrint(lua_State* L) {
    int n = lua_gettop(L);
    // Fetched from the globals at each print, so a script's replacement of tostring takes effect.
    // It sits at the fixed index n + 1, because the buffer may keep pieces of its own above it.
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
    // The text is passed as an argument, not as the format, so a '%' in it is printed as it is.
    log("%s", lua_tostring(L, -1));
    return 0;
}

// The candidates for a module name: "a.b" -> "lua/a/b.lua", and a name
// written as a path stands for itself.
std::vector<std::string> moduleCandidates(const std::string& name) {
    std::vector<std::string> out;
    // Names with empty parts, such as "a..b" or ".a", get no dotted candidate.
    bool dotted = !name.empty() && name.find('/') == std::string::npos && name.front() != '.' && name.back() != '.' &&
        name.find("..") == std::string::npos;
    if (dotted) {
        std::string path = name;
        for (char& c : path) {
            if (c == '.') c = '/';
        }
        out.push_back("lua/" + path + ".lua");
    }
    // Both forms can apply: "x.lua" gives "lua/x/lua.lua" first and then "x.lua", whereas "dir/x"
    // gives only itself.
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
        // Checked for each candidate, since a name written as a path comes from the script
        // unchanged. An unsafe one is noted in the text and the search goes on.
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
        // A script that exists but does not compile ends the search, so its syntax error is
        // reported instead of a "not found".
        if (luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), kTextOnly) != 0) {
            lua_pushfstring(L, "error loading module '%s' from '%s':\n\t%s", name.c_str(), candidate.c_str(),
                            lua_tostring(L, -1));
            return false;
        }
        return true;
    }
    if (tried.empty()) tried = "\n\tno packaged script for '" + name + "'";
    // A searcher that returns a string has found nothing; require collects these texts into its
    // own error message.
    lua_pushstring(L, tried.c_str());
    return true;
}

int packagedSearcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    // Raised here and not inside searchPackaged, whose std::string locals are already destroyed by
    // now; a Lua error may leave a C++ frame without running destructors.
    if (!searchPackaged(L, name)) return lua_error(L);
    return 1;
}

// load and loadstring with the mode forced to text: (chunk, name, mode, env)
// handed to the library's own load, kept as the upvalue.
int textOnlyLoad(lua_State* L) {
    // Pads missing arguments with nil and drops extras, so mode is at index 3 whatever the script
    // passed, and its own choice of mode is overwritten.
    lua_settop(L, 4);
    lua_pushstring(L, kTextOnly);
    lua_replace(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 4, LUA_MULTRET);
    // The call consumed the function and its four arguments, so all that is left is results: the
    // function, or nil and a message.
    return lua_gettop(L);
}

// Library openers are called through Lua with their name as argument, the way require would call
// them, and what they return is discarded.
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

void restrictLoad(lua_State* L, const char* name) {
    lua_getglobal(L, "load");
    // Captures the global load as it is at this moment as the closure's upvalue.
    lua_pushcclosure(L, textOnlyLoad, 1);
    lua_setglobal(L, name);
}

// Runs protected with the engine as its light userdata: everything the
// state needs before the first script.
int setUpState(lua_State* L) {
    // The io, os, debug and ffi libraries are not opened, so scripts have no globals for them.
    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_package, LUA_LOADLIBNAME);
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_bit, LUA_BITLIBNAME);
    openLibrary(L, luaopen_jit, LUA_JITLIBNAME);

    // Must be stored before anything goes through callProtected or runProtected, which fetch both
    // functions by these keys.
    lua_pushlightuserdata(L, &g_runnerKey);
    lua_pushcfunction(L, runWork);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, &g_tracebackKey);
    lua_pushcfunction(L, traceback);
    lua_rawset(L, LUA_REGISTRYINDEX);
    LuaRunGuard::prepare(L);

    // The run guard counts interpreted instructions; compiled code would
    // escape it, and so would a script that turned the compiler back on.
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    removeField(L, LUA_JITLIBNAME, "on");

    // Ways below the language: bytecode out (string.dump) and in (binary
    // chunks), userdata with a metatable of the script's own (newproxy, so a
    // finalizer of its own), and jit.util, which reads any function's
    // bytecode and constants. jit.profile would install a process-wide timer
    // signal.
    removeField(L, LUA_STRLIBNAME, "dump");
    lua_pushnil(L);
    lua_setglobal(L, "newproxy");
    // Comes before load, while the global is still the library's own function; in the other order
    // this would wrap the wrapper.
    restrictLoad(L, "loadstring");
    restrictLoad(L, "load");
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_getfield(L, -1, "preload");
    lua_pushnil(L);
    lua_setfield(L, -2, "jit.util");
    lua_pushnil(L);
    lua_setfield(L, -2, "jit.profile");
    lua_pop(L, 2);

    // These replace the base library's versions, which open any path they are given and, for
    // print, write to standard output.
    lua_register(L, "dofile", packagedDofile);
    lua_register(L, "loadfile", packagedLoadfile);
    lua_register(L, "print", logPrint);

    // require: the preload table, then the packaged tree; no file-system
    // path, no C modules.
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "path");
    lua_pushstring(L, "");
    lua_setfield(L, -2, "cpath");
    lua_getfield(L, -1, "loaders");
    // Keeps the first stock loader, which serves package.preload, and moves it into a new table.
    // The stock loaders for Lua files and C modules are left behind with the old table, and the
    // packaged searcher takes second place.
    lua_rawgeti(L, -1, 1);
    lua_newtable(L);
    lua_insert(L, -2);
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, packagedSearcher);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -3, "loaders");
    lua_pop(L, 2);
    return 0;
}

// The text of the error on top (a string, or the fallback), popped.
std::string popMessage(lua_State* L) {
    // The text is copied before the pop, after which Lua may collect the string.
    std::string text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(no error message)";
    lua_pop(L, 1);
    return text;
}

// The index must be absolute, because lua_next and the pushes below move the top. Functions,
// userdata, threads and nil become an empty Value, and every number becomes a double.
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

    // A first pass decides between vector and map. {10, 20, 30} has length 3 and three keys in
    // 1..3, so it becomes a vector. {10, x = 1} has a key that is no number and becomes a map with
    // the keys "1" and "x".
    const size_t length = lua_objlen(L, index);
    size_t keys = 0;
    bool sequence = true;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        ++keys;
        lua_Number k = lua_type(L, -2) == LUA_TNUMBER ? lua_tonumber(L, -2) : 0;
        // The range tests come first, so the cast to size_t only sees values it can hold; the last
        // test rejects fractions such as 1.5.
        if (k < 1 || k > static_cast<lua_Number>(length) || k != static_cast<lua_Number>(static_cast<size_t>(k))) {
            sequence = false;
        }
        lua_pop(L, 1);
    }
    // The key count exposes holes: if {1, nil, 3} reports length 3, only two keys were seen and it
    // becomes a map. An empty table also becomes an empty map.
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
        // Entries with other kinds of key, such as booleans, are left out.
        if (keyType == LUA_TSTRING || keyType == LUA_TNUMBER) {
            lua_pushvalue(L, -2); // converting a copy keeps lua_next's key intact
            std::string key = lua_tostring(L, -1);
            lua_pop(L, 1);
            // emplace keeps the first entry, so when the number 1 and the string "1" are both
            // keys, whichever lua_next visits first wins.
            m.emplace(std::move(key), toValueAt(L, lua_gettop(L), depth + 1));
        }
        lua_pop(L, 1);
    }
    return Value(std::move(m));
}

// Pushes exactly one value. "game.ui.show" starts from the globals table and replaces it in turn
// by game, ui and show. Empty parts are skipped, so "a..b" reads as "a.b", and a name without any
// part gives nil. Must run protected, since a lookup can invoke a metamethod that raises.
void pushGlobalIn(lua_State* L, std::string_view dottedName) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    bool any = false;
    size_t start = 0;
    while (start <= dottedName.size()) {
        size_t end = dottedName.find('.', start);
        if (end == std::string_view::npos) end = dottedName.size();
        if (end > start) {
            any = true;
            // A step through something that is no table gives nil rather than an error.
            if (!lua_istable(L, -1)) {
                lua_pop(L, 1);
                lua_pushnil(L);
                return;
            }
            lua_pushlstring(L, dottedName.data() + start, end - start);
            lua_gettable(L, -2);
            lua_remove(L, -2);
        }
        start = end + 1;
    }
    if (!any) {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}

// Pushes exactly one value, building tables recursively. It allocates, so it must run protected.
void pushValueIn(lua_State* L, const Value& value) {
    switch (value.getType()) {
        case Value::Type::None: lua_pushnil(L); return;
        case Value::Type::Byte:
        case Value::Type::Integer:
        case Value::Type::Float:
        case Value::Type::Double: lua_pushnumber(L, value.asDouble()); return;
        case Value::Type::Unsigned: lua_pushnumber(L, static_cast<double>(value.asUnsignedInt())); return;
        case Value::Type::Boolean: lua_pushboolean(L, value.asBool() ? 1 : 0); return;
        case Value::Type::String: {
            const std::string s = value.asString();
            lua_pushlstring(L, s.data(), s.size());
            return;
        }
        case Value::Type::Vector: {
            const ValueVector& v = value.asValueVector();
            lua_createtable(L, static_cast<int>(v.size()), 0);
            // Lua sequences start at 1, so element i is stored under i + 1.
            for (size_t i = 0; i < v.size(); ++i) {
                pushValueIn(L, v[i]);
                lua_rawseti(L, -2, static_cast<int>(i + 1));
            }
            return;
        }
        case Value::Type::Map: {
            const ValueMap& m = value.asValueMap();
            lua_createtable(L, 0, static_cast<int>(m.size()));
            for (const auto& [key, v] : m) {
                lua_pushlstring(L, key.data(), key.size());
                pushValueIn(L, v);
                lua_rawset(L, -3);
            }
            return;
        }
        case Value::Type::IntKeyMap: {
            const ValueMapIntKey& m = value.asIntKeyMap();
            lua_createtable(L, 0, static_cast<int>(m.size()));
            for (const auto& [key, v] : m) {
                pushValueIn(L, v);
                // Keys stay numbers here, but toValueAt turns them into text: a map with key 5
                // comes back as a ValueMap with key "5" unless the table forms a sequence.
                lua_rawseti(L, -2, key);
            }
            return;
        }
    }
    lua_pushnil(L);
}

} // namespace

void LuaEngine::pushProtected(lua_State* L, LuaWork work) {
    // Leaves one value either way, so callers can count on the stack's height; a failure is logged
    // and gives nil.
    if (!protect(L, 0, 1, work)) lua_pushnil(L);
}

LuaEngine* LuaEngine::getInstance() {
    if (!g_instance) g_instance = std::make_unique<LuaEngine>();
    return g_instance.get();
}

// Closes the Lua state along with the object, so pointers from earlier getInstance calls are dead.
// The next getInstance builds a fresh engine.
void LuaEngine::resetInstance() { g_instance.reset(); }

LuaEngine::LuaEngine() : L_(luaL_newstate()) {
    if (L_ == nullptr) {
        logError("lua: can not create the state");
        return;
    }
    // Uses lua_cpcall because the runner and the traceback handler are not registered until
    // setUpState has run.
    if (lua_cpcall(L_, setUpState, nullptr) != 0) {
        logError("lua: can not set up the state: %s", popMessage(L_).c_str());
    }
}

LuaEngine::~LuaEngine() {
    if (L_ != nullptr) lua_close(L_);
}

bool LuaEngine::report(std::string text, std::string* error) {
    // The text goes either to the caller or to the log, not to both. The result is always false,
    // so callers can return it directly.
    if (error != nullptr) {
        *error = std::move(text);
    } else {
        logError("[lua error]%s", text.c_str());
    }
    return false;
}

bool LuaEngine::readScript(const std::string& path, std::string& text) {
    // A path that fails the check is refused without a log line, before any directory is searched.
    if (!FileUtils::isSafeRelativePath(path)) return false;
    if (findPackagedScript(path, text)) return true;
    logError("lua: no packaged script \"%s\"", path.c_str());
    return false;
}

int LuaEngine::callProtected(lua_State* L, int nargs, int nresults) {
    // Index of the function. With the top at 5 and two arguments it is 3: the handler goes in at
    // 3, the function moves to 4 and the arguments to 5 and 6. Once the handler is removed, the
    // results or the one error message start at 3.
    const int base = lua_gettop(L) - nargs;
    pushRegistered(L, &g_tracebackKey);
    lua_insert(L, base);
    const LuaRunGuard guard(L);
    const int rc = lua_pcall(L, nargs, nresults, base);
    lua_remove(L, base);
    if (rc != 0 && lua_type(L, -1) != LUA_TSTRING) {
        // Only a failing handler leaves something else; it allocates nothing
        // to say so.
        lua_pop(L, 1);
        lua_pushliteral(L, "(no error message)");
    }
    return rc;
}

int LuaEngine::runProtected(lua_State* L, int nargs, int nresults, LuaWork work) {
    pushRegistered(L, &g_runnerKey);
    // Puts the runner below the arguments already on the stack; with none it stays where it is.
    lua_insert(L, lua_gettop(L) - nargs);
    // The address of the parameter is enough, since it lives until callProtected has returned.
    lua_pushlightuserdata(L, &work);
    return callProtected(L, nargs + 1, nresults);
}

bool LuaEngine::protect(lua_State* L, int nargs, int nresults, LuaWork work, std::string* error) {
    if (runProtected(L, nargs, nresults, work) == 0) return true;
    // On failure the arguments are gone and the message is popped, so nothing is left on the
    // stack.
    return report(popMessage(L), error);
}

int LuaEngine::loadText(lua_State* L, std::string_view text, const char* chunkName) {
    int status = 0;
    const int rc = runProtected(L, 0, 1, [&](lua_State* S) {
        status = luaL_loadbufferx(S, text.data(), text.size(), chunkName, kTextOnly);
        return 1; // the chunk or the compiler's message
    });
    // Two ways to fail: rc is set when an error was raised during loading, such as running out of
    // memory, and status when the text did not compile. In both cases the message is on top.
    return rc != 0 ? rc : status;
}

bool LuaEngine::protectedCall(int nargs, int nresults, std::string* error) {
    if (callProtected(L_, nargs, nresults) == 0) return true;
    return report(popMessage(L_), error);
}

bool LuaEngine::executeString(std::string_view code, std::string* error, const char* chunkName, int nresults) {
    // Without a name the code names itself, as with Lua's own loadstring, and messages then quote
    // its beginning.
    const std::string name = chunkName != nullptr ? std::string(chunkName) : std::string(code);
    if (loadText(L_, code, name.c_str()) != 0) return report(popMessage(L_), error);
    return protectedCall(0, nresults, error);
}

bool LuaEngine::executeScriptFile(const std::string& path, std::string* error, int nresults) {
    int status = 0;
    const int rc = runProtected(L_, 0, 1, [&](lua_State* L) {
        status = loadPackaged(L, path);
        return 1;
    });
    if (rc != 0 || status != 0) return report(popMessage(L_), error);
    // Loading and running are separate protected calls, each with its own run guard; on success
    // nresults values stay on the stack for the caller.
    return protectedCall(0, nresults, error);
}

bool LuaEngine::callFunction(std::string_view dottedName, const ValueVector& args, ValueVector* results,
                             std::string* error) {
    bool found = true;
    const bool ok = protect(L_, 0, 0, [&](lua_State* L) {
        pushGlobalIn(L, dottedName);
        if (!lua_isfunction(L, -1)) {
            // A missing function is flagged rather than raised, so it is reported below without a
            // traceback.
            found = false;
            return 0;
        }
        for (const Value& v : args) pushValueIn(L, v);
        lua_call(L, static_cast<int>(args.size()), LUA_MULTRET);
        if (results != nullptr) {
            // Reached only after the call has returned, so an error in the function leaves the
            // caller's results untouched. The work started with an empty stack, so the first
            // result is at index 1.
            results->clear();
            for (int i = 1; i <= lua_gettop(L); ++i) results->push_back(toValueAt(L, i, 0));
        }
        return 0;
    }, error);
    if (ok && !found) return report("'" + std::string(dottedName) + "' is not a function", error);
    return ok;
}

void LuaEngine::pushGlobal(std::string_view dottedName) {
    pushProtected(L_, [&](lua_State* L) {
        pushGlobalIn(L, dottedName);
        return 1;
    });
}

void LuaEngine::pushValue(const Value& value) {
    pushProtected(L_, [&](lua_State* L) {
        pushValueIn(L, value);
        return 1;
    });
}

Value LuaEngine::toValue(int index) {
    Value out;
    // Works on a copy, which the protected call consumes, so the original stays in place. A
    // negative index is fine, as it is resolved before anything else is pushed.
    lua_pushvalue(L_, index);
    protect(L_, 1, 0, [&](lua_State* L) {
        out = toValueAt(L, 1, 0);
        return 0;
    });
    return out;
}

bool LuaEngine::registerModule(lua_State* L, const char* name, const luaL_Reg* functions) {
    return protect(L, 0, 0, [&](lua_State* S) {
        // A null list still creates the module, as an empty table.
        static const luaL_Reg none[] = {{nullptr, nullptr}};
        luaL_register(S, name, functions != nullptr ? functions : none);
        return 0;
    });
}

bool LuaEngine::registerType(lua_State* L, const char* typeName, const luaL_Reg* metamethods, const luaL_Reg* methods,
                             const luaL_Reg* constructors) {
    return protect(L, 0, 0, [&](lua_State* S) {
        // Pushes the metatable whether it is new or already registered under this name, so a
        // repeated call extends the same one.
        luaL_newmetatable(S, typeName);
        if (metamethods != nullptr) luaL_register(S, nullptr, metamethods);
        if (methods != nullptr) {
            lua_getfield(S, -1, "__index");
            // An __index that is already there, for instance from the metamethods, wins, and the
            // methods are then not registered.
            const bool hasIndex = !lua_isnil(S, -1);
            lua_pop(S, 1);
            if (!hasIndex) {
                // Its own table: were the metatable its own __index, any
                // userdata's `__index` field would hand the metatable out.
                lua_newtable(S);
                luaL_register(S, nullptr, methods);
                lua_setfield(S, -2, "__index");
            }
        }
        // With this field set, a script's getmetatable returns false and its setmetatable raises
        // an error, so it can not reach the real metatable that way.
        lua_pushboolean(S, 0);
        lua_setfield(S, -2, "__metatable");
        // Constructors go into a global table named after the type.
        if (constructors != nullptr) luaL_register(S, typeName, constructors);
        return 0;
    });
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::LuaEngine", engine::ResetRank::kPlatform + 5,
                                                        &engine::LuaEngine::resetInstance};
