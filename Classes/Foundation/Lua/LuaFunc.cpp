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

void LuaFunc::sendEvent(const std::string& name, const engine::ValueMap& params) {
    // All of it protected: the pushes may start a collection, and a script
    // may have given the globals or EC metamethods that raise.
    engine::LuaEngine::protect(engine::LuaEngine::getInstance()->getLuaState(), 0, 0, [&](lua_State* L) {
        LuaHelper::getglobal(L, "EC.sendEvent");
        if (!lua_isfunction(L, -1)) return 0;
        lua_pushlstring(L, name.data(), name.size());
        LuaHelper::pushtable(L, params);
        lua_call(L, 2, 0);
        return 0;
    });
}
