#include "Classes/Foundation/Lua/LuaFunc.h"

#include "Classes/Foundation/Lua/LuaHelper.h"
#include "Classes/Data/QMSingletons.h"
#include "engine/platform/lua/LuaEngine.h"

#include <memory>

namespace {
std::unique_ptr<LuaFunc>& instanceSlot() {
    static std::unique_ptr<LuaFunc> instance;
    return instance;
}
} // namespace

LuaFunc* LuaFunc::getInstance() {
    std::unique_ptr<LuaFunc>& slot = instanceSlot();
    if (!slot) slot.reset(new LuaFunc());
    return slot.get();
}

void LuaFunc::resetInstance() { instanceSlot().reset(); }

static const QMSingletons::Registration registration{"LuaFunc", QMSingletons::kFoundation, &LuaFunc::resetInstance};

namespace {
// Protected: (name, table). The lookup runs inside the protected call too: a
// script may have given the globals or EC metamethods that raise.
int callSendEvent(lua_State* L) {
    LuaHelper::getglobal(L, "EC.sendEvent");
    if (!lua_isfunction(L, -1)) return 0;
    lua_insert(L, 1);
    lua_call(L, 2, 0);
    return 0;
}
} // namespace

void LuaFunc::sendEvent(const std::string& name, const engine::ValueMap& params) {
    engine::LuaEngine* lua = engine::LuaEngine::getInstance();
    lua_State* L = lua->getLuaState();
    const int top = lua_gettop(L);
    lua_pushcfunction(L, callSendEvent);
    lua_pushlstring(L, name.data(), name.size());
    LuaHelper::pushtable(L, params);
    lua->protectedCall(2, 0);
    lua_settop(L, top);
}
