#include "Classes/Net/Logic/QMQuestLogic.h"

#include "Classes/Net/Logic/LogicSingleton.h"
#include "engine/platform/lua/LuaEngine.h"
#include "Classes/Data/QMSingletons.h"

QMQuestLogic* QMQuestLogic::getInstance() { return LogicSingleton<QMQuestLogic>::get(); }

void QMQuestLogic::resetInstance() { LogicSingleton<QMQuestLogic>::reset(); }

void QMQuestLogic::init() { m_Inited = true; }

void QMQuestLogic::setQuestState(int questId, const std::string& state) {
    // Protected as a whole: the lookups may run a script's metamethods and the
    // pushes may start a collection.
    engine::LuaEngine::protect(engine::LuaEngine::getInstance()->getLuaState(), 0, 0, [&](lua_State* L) {
        lua_getglobal(L, "Quests");
        if (!lua_istable(L, -1)) return 0;
        lua_pushinteger(L, questId);
        lua_gettable(L, -2);
        if (!lua_istable(L, -1)) return 0;
        lua_getfield(L, -1, "setState");
        if (!lua_isfunction(L, -1)) return 0;
        lua_pushvalue(L, -2);
        lua_pushlstring(L, state.data(), state.size());
        lua_call(L, 2, 0);
        return 0;
    });
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMQuestLogic", QMSingletons::kNetLogic,
                                                     &QMQuestLogic::resetInstance};
