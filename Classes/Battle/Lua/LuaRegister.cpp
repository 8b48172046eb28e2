#include "Classes/Battle/Lua/LuaRegister.h"

#include "Classes/Battle/Aoe/QMAoeConfig.h"
#include "Classes/Battle/Buff/QMBuffConfig.h"
#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Skill/QMScriptRef.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"

#include "engine/base/NumberCast.h"

#include <cstring>

namespace {

// Integer arguments saturate at the int limits, as every number a file holds
// does (a script's 3e9 is INT_MAX, not a wrapped negative); NaN reads as 0.
int checkInt(lua_State* L, int index) { return engine::saturatingInt(static_cast<double>(luaL_checknumber(L, index))); }

int optInt(lua_State* L, int index, int fallback) { return lua_isnoneornil(L, index) ? fallback : checkInt(L, index); }

constexpr const char* kAtkValue = "qm.AtkValue";
constexpr const char* kBuffConfig = "qm.BuffConfig";
constexpr const char* kBulletConfig = "qm.BulletConfig";
constexpr const char* kAoeConfig = "qm.AoeConfig";

// ---- handles -------------------------------------------------------------

template <class T>
T* checkRef(lua_State* L, int index, const char* what) {
    T* object = lua_islightuserdata(L, index) ? QMScriptRef::find<T>(lua_touserdata(L, index)) : nullptr;
    if (object == nullptr) luaL_error(L, "bad %s handle (argument %d)", what, index);
    return object;
}

QMBaseSkill* checkSkill(lua_State* L, int index) { return checkRef<QMBaseSkill>(L, index, "skill"); }
QMUnit* checkUnit(lua_State* L, int index) { return checkRef<QMUnit>(L, index, "unit"); }
QMLuaMainSkill* checkMainSkill(lua_State* L, int index) { return checkRef<QMLuaMainSkill>(L, index, "main skill"); }

// A negative index counted from the top, as an absolute one.
int fromLast(lua_State* L, int back) { return lua_gettop(L) - back + 1; }

// ---- userdata ------------------------------------------------------------

template <class T>
T** newBox(lua_State* L, const char* typeName, T* object) {
    auto** box = static_cast<T**>(lua_newuserdata(L, sizeof(T*)));
    *box = object;
    luaL_getmetatable(L, typeName);
    lua_setmetatable(L, -2);
    return box;
}

template <class T>
T* checkBox(lua_State* L, int index, const char* typeName) {
    auto** box = static_cast<T**>(luaL_checkudata(L, index, typeName));
    if (*box == nullptr) luaL_argerror(L, index, "released configuration");
    return *box;
}

QMAtkValue* checkAtk(lua_State* L, int index) { return checkBox<QMAtkValue>(L, index, kAtkValue); }
QMBuffConfig* checkBuff(lua_State* L, int index) { return checkBox<QMBuffConfig>(L, index, kBuffConfig); }

template <class T>
int deleteBox(lua_State* L, const char* typeName) {
    auto** box = static_cast<T**>(luaL_checkudata(L, 1, typeName));
    delete *box;
    *box = nullptr;
    return 0;
}

template <class T>
int releaseBox(lua_State* L, const char* typeName) {
    auto** box = static_cast<T**>(luaL_checkudata(L, 1, typeName));
    if (*box != nullptr) (*box)->release();
    *box = nullptr;
    return 0;
}

// Pushes an engine object that the userdata keeps alive.
template <class T>
int pushRetained(lua_State* L, const char* typeName, T* object) {
    if (object == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    object->retain();
    newBox(L, typeName, object);
    return 1;
}

// ---- qm.AtkValue ---------------------------------------------------------

int atkCreate(lua_State* L) {
    newBox(L, kAtkValue, new QMAtkValue());
    return 1;
}

int atkIndex(lua_State* L) {
    const QMAtkValue* atk = checkAtk(L, 1);
    const char* key = lua_tostring(L, 2);
    if (key == nullptr) {
        lua_pushnil(L);
    } else if (std::strcmp(key, "attackType") == 0) {
        lua_pushinteger(L, atk->attackType);
    } else if (std::strcmp(key, "attackValue") == 0) {
        lua_pushinteger(L, atk->attackValue);
    } else if (std::strcmp(key, "critRate") == 0) {
        lua_pushnumber(L, atk->critRate);
    } else if (std::strcmp(key, "critDamage") == 0) {
        lua_pushnumber(L, atk->critDamage);
    } else if (std::strcmp(key, "hitAniName") == 0) {
        lua_pushlstring(L, atk->hitAniName.data(), atk->hitAniName.size());
    } else {
        lua_pushnil(L);
    }
    return 1;
}

int atkNewIndex(lua_State* L) {
    QMAtkValue* atk = checkAtk(L, 1);
    const char* key = lua_tostring(L, 2);
    if (key == nullptr) return 0;
    if (std::strcmp(key, "attackType") == 0) {
        atk->attackType = checkInt(L, 3);
    } else if (std::strcmp(key, "attackValue") == 0) {
        atk->attackValue = checkInt(L, 3);
    } else if (std::strcmp(key, "critRate") == 0) {
        atk->critRate = static_cast<float>(luaL_checknumber(L, 3));
    } else if (std::strcmp(key, "critDamage") == 0) {
        atk->critDamage = static_cast<float>(luaL_checknumber(L, 3));
    } else if (std::strcmp(key, "hitAniName") == 0) {
        atk->hitAniName = luaL_checkstring(L, 3);
    }
    return 0;
}

int atkGc(lua_State* L) { return deleteBox<QMAtkValue>(L, kAtkValue); }

// ---- qm.BuffConfig -------------------------------------------------------

int pushBuff(lua_State* L, QMBuffConfig config) {
    newBox(L, kBuffConfig, new QMBuffConfig(std::move(config)));
    return 1;
}

int buffProp(lua_State* L) {
    const int a = fromLast(L, 2);
    const int id = checkInt(L, a);
    const float duration = static_cast<float>(luaL_checknumber(L, a + 1));
    return pushBuff(L, QMBuffConfig::propBuff(id, duration));
}

int buffFreeze(lua_State* L) {
    const int a = fromLast(L, 2);
    const int id = checkInt(L, a);
    const float duration = static_cast<float>(luaL_checknumber(L, a + 1));
    return pushBuff(L, QMBuffConfig::freezeBuff(id, duration));
}

int buffKnockBack(lua_State* L) {
    const int a = fromLast(L, 2);
    const int id = checkInt(L, a);
    const float distance = static_cast<float>(luaL_checknumber(L, a + 1));
    return pushBuff(L, QMBuffConfig::knockBackBuff(id, distance));
}

int buffSlow(lua_State* L) {
    const int a = fromLast(L, 3);
    const int id = checkInt(L, a);
    const float duration = static_cast<float>(luaL_checknumber(L, a + 1));
    const float rate = static_cast<float>(luaL_checknumber(L, a + 2));
    return pushBuff(L, QMBuffConfig::slowBuff(id, duration, rate));
}

int buffStun(lua_State* L) {
    const int a = fromLast(L, 3);
    const int id = checkInt(L, a);
    const float duration = static_cast<float>(luaL_checknumber(L, a + 1));
    const float height = static_cast<float>(luaL_checknumber(L, a + 2));
    return pushBuff(L, QMBuffConfig::stunBuff(id, duration, height));
}

using DotBuilder = QMBuffConfig (*)(int, float, const QMAtkValue&, int);

int buffDot(lua_State* L, DotBuilder build) {
    const int a = fromLast(L, 4);
    const int id = checkInt(L, a);
    const float duration = static_cast<float>(luaL_checknumber(L, a + 1));
    const QMAtkValue* tick = checkAtk(L, a + 2);
    const int ticks = checkInt(L, a + 3);
    return pushBuff(L, build(id, duration, *tick, ticks));
}

int buffBurn(lua_State* L) { return buffDot(L, &QMBuffConfig::burnBuff); }
int buffPoison(lua_State* L) { return buffDot(L, &QMBuffConfig::posionBuff); }
int buffVine(lua_State* L) { return buffDot(L, &QMBuffConfig::vineBuff); }

int buffAddProp(lua_State* L) {
    const int a = fromLast(L, 3);
    QMBuffConfig* config = checkBuff(L, a);
    const int type = checkInt(L, a + 1);
    const float rate = static_cast<float>(luaL_checknumber(L, a + 2));
    config->addProp(static_cast<StateBuffType>(type), rate);
    return 0;
}

int buffSetAni(lua_State* L) {
    QMBuffConfig* config = checkBuff(L, 1);
    const char* start = luaL_checkstring(L, 2);
    const char* loop = luaL_checkstring(L, 3);
    const int pos = checkInt(L, 4);
    const int zOrder = checkInt(L, 5);
    config->setAni(start, loop, pos, zOrder);
    return 0;
}

int buffGc(lua_State* L) { return deleteBox<QMBuffConfig>(L, kBuffConfig); }

// ---- qm.BulletConfig -----------------------------------------------------

int bulletLock(lua_State* L) {
    const int id = checkInt(L, 1);
    QMUnit* shooter = checkUnit(L, 2);
    const QMAtkValue* atk = checkAtk(L, 3);
    QMUnit* target = checkUnit(L, 4);
    return pushRetained(L, kBulletConfig, QMBulletConfig::createLock(id, shooter, *atk, target));
}

int bulletUnlock(lua_State* L) {
    const int id = checkInt(L, 1);
    QMUnit* shooter = checkUnit(L, 2);
    const QMAtkValue* atk = checkAtk(L, 3);
    const float angle = static_cast<float>(luaL_checknumber(L, 4));
    const int limit = checkInt(L, 5);
    return pushRetained(L, kBulletConfig, QMBulletConfig::createUnlock(id, shooter, *atk, angle, limit));
}

int bulletNoHit(lua_State* L) {
    const int id = checkInt(L, 1);
    QMUnit* shooter = checkUnit(L, 2);
    const float x = static_cast<float>(luaL_checknumber(L, 3));
    const float y = static_cast<float>(luaL_checknumber(L, 4));
    return pushRetained(L, kBulletConfig, QMBulletConfig::createNoHit(id, shooter, engine::Vec2(x, y)));
}

int bulletAddBuff(lua_State* L) {
    QMBulletConfig* config = checkBox<QMBulletConfig>(L, 1, kBulletConfig);
    config->addBuffConfig(*checkBuff(L, 2));
    return 0;
}

int bulletSetScale(lua_State* L) {
    QMBulletConfig* config = checkBox<QMBulletConfig>(L, 1, kBulletConfig);
    config->setBulletScale(static_cast<float>(luaL_checknumber(L, 2)));
    return 0;
}

int bulletGc(lua_State* L) { return releaseBox<QMBulletConfig>(L, kBulletConfig); }

// ---- qm.AoeConfig --------------------------------------------------------

UnitType optTargetType(lua_State* L, int index) {
    const int type = optInt(L, index, static_cast<int>(UnitType::Enemy));
    if (type != 1 && type != 2 && type != 4) luaL_argerror(L, index, "target type must be 1, 2 or 4");
    return static_cast<UnitType>(type);
}

int aoeInstant(lua_State* L) {
    const int id = checkInt(L, 1);
    QMUnit* caster = checkUnit(L, 2);
    const QMAtkValue* atk = checkAtk(L, 3);
    const engine::Size size(static_cast<float>(luaL_checknumber(L, 4)), static_cast<float>(luaL_checknumber(L, 5)));
    const UnitType target = optTargetType(L, 6);
    return pushRetained(L, kAoeConfig, QMAoeConfig::createInstant(id, caster, *atk, size, target));
}

int aoeInterval(lua_State* L) {
    const int id = checkInt(L, 1);
    QMUnit* caster = checkUnit(L, 2);
    const QMAtkValue* atk = checkAtk(L, 3);
    const engine::Size size(static_cast<float>(luaL_checknumber(L, 4)), static_cast<float>(luaL_checknumber(L, 5)));
    const float duration = static_cast<float>(luaL_checknumber(L, 6));
    const float interval = static_cast<float>(luaL_checknumber(L, 7));
    const UnitType target = optTargetType(L, 8);
    return pushRetained(L, kAoeConfig, QMAoeConfig::createInterval(id, caster, *atk, size, target, duration, interval));
}

int aoeAddBuff(lua_State* L) {
    QMAoeConfig* config = checkBox<QMAoeConfig>(L, 1, kAoeConfig);
    config->addBuffConfig(*checkBuff(L, 2));
    return 0;
}

int aoeGc(lua_State* L) { return releaseBox<QMAoeConfig>(L, kAoeConfig); }

// ---- registration --------------------------------------------------------

void registerType(lua_State* L, const char* typeName, const luaL_Reg* metamethods, const luaL_Reg* methods,
                  const luaL_Reg* constructors) {
    luaL_newmetatable(L, typeName);
    if (metamethods != nullptr) luaL_register(L, nullptr, metamethods);
    if (methods != nullptr) {
        luaL_register(L, nullptr, methods);
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
    }
    // Scripts cannot reach or replace a type's metatable through getmetatable.
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
    luaL_register(L, typeName, constructors);
    lua_pop(L, 1);
}

} // namespace

int LuaRegister::registerAll(lua_State* L) {
    register_game_module(L);
    register_atkvalue(L);
    register_buffconfig(L);
    register_bulletConfig(L);
    register_aoeconfig(L);
    return 1;
}

int LuaRegister::register_game_module(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"getSkillAtkType", getSkillAtkType},
        {"getUnitState", getUnitState},
        {"getFirePos", getFirePos},
        {"getSkillOwner", getSkillOwner},
        {"getSkillValue", getSkillValue},
        {"getSkillId", getSkillId},
        {"getMainSkillTargetPos", getMainSkillTargetPos},
        {"getMainSkillTargetDirection", getMainSkillTargetDirection},
        {"getSubSkillTargetPos", getSubSkillTargetPos},
        {"createBullet", createBullet},
        {"createAoe", createAoe},
        {nullptr, nullptr},
    };
    luaL_register(L, "CFun", functions);
    lua_pop(L, 1);
    return 1;
}

int LuaRegister::register_atkvalue(lua_State* L) {
    static const luaL_Reg metamethods[] = {
        {"__index", atkIndex}, {"__newindex", atkNewIndex}, {"__gc", atkGc}, {nullptr, nullptr}};
    static const luaL_Reg constructors[] = {{"create", atkCreate}, {nullptr, nullptr}};
    registerType(L, kAtkValue, metamethods, nullptr, constructors);
    return 1;
}

int LuaRegister::register_buffconfig(lua_State* L) {
    static const luaL_Reg metamethods[] = {{"__gc", buffGc}, {nullptr, nullptr}};
    static const luaL_Reg methods[] = {{"addProp", buffAddProp}, {"setAni", buffSetAni}, {nullptr, nullptr}};
    static const luaL_Reg constructors[] = {
        {"propBuff", buffProp},     {"slowBuff", buffSlow}, {"knockBackBuff", buffKnockBack},
        {"freezeBuff", buffFreeze}, {"burnBuff", buffBurn}, {"posionBuff", buffPoison},
        {"vineBuff", buffVine},     {"stunBuff", buffStun}, {nullptr, nullptr},
    };
    registerType(L, kBuffConfig, metamethods, methods, constructors);
    return 1;
}

int LuaRegister::register_bulletConfig(lua_State* L) {
    static const luaL_Reg metamethods[] = {{"__gc", bulletGc}, {nullptr, nullptr}};
    static const luaL_Reg methods[] = {
        {"addBuffConfig", bulletAddBuff}, {"setBulletScale", bulletSetScale}, {nullptr, nullptr}};
    static const luaL_Reg constructors[] = {
        {"createLock", bulletLock}, {"createUnlock", bulletUnlock}, {"createNoHit", bulletNoHit}, {nullptr, nullptr}};
    registerType(L, kBulletConfig, metamethods, methods, constructors);
    return 1;
}

int LuaRegister::register_aoeconfig(lua_State* L) {
    static const luaL_Reg metamethods[] = {{"__gc", aoeGc}, {nullptr, nullptr}};
    static const luaL_Reg methods[] = {{"addBuffConfig", aoeAddBuff}, {nullptr, nullptr}};
    static const luaL_Reg constructors[] = {
        {"createInstant", aoeInstant}, {"createInterval", aoeInterval}, {nullptr, nullptr}};
    registerType(L, kAoeConfig, metamethods, methods, constructors);
    return 1;
}

// ---- CFun ----------------------------------------------------------------

int LuaRegister::getSkillAtkType(lua_State* L) {
    const QMBaseSkill* skill = checkSkill(L, 1);
    lua_settop(L, 0);
    lua_pushinteger(L, skill->getRow()->atkType);
    return 1;
}

int LuaRegister::getUnitState(lua_State* L) {
    const int a = fromLast(L, 2);
    QMUnit* unit = checkUnit(L, a);
    const int type = checkInt(L, a + 1);
    if (type < 1 || type > 11) luaL_argerror(L, a + 1, "state type must be 1 to 11");
    lua_settop(L, 0);
    lua_pushnumber(L, unit->getState()->GetValue(static_cast<StateType>(type)));
    return 1;
}

int LuaRegister::getFirePos(lua_State* L) {
    const QMUnit* unit = checkUnit(L, 1);
    lua_settop(L, 0);
    const engine::Vec2 at = unit->getFirePos();
    lua_pushnumber(L, at.x);
    lua_pushnumber(L, at.y);
    return 2;
}

int LuaRegister::getSkillOwner(lua_State* L) {
    const QMBaseSkill* skill = checkSkill(L, 1);
    lua_settop(L, 0);
    lua_pushlightuserdata(L, QMScriptRef::of(skill->getOwner()));
    return 1;
}

int LuaRegister::getSkillValue(lua_State* L) {
    const QMBaseSkill* skill = checkSkill(L, 1);
    const lua_Integer index = luaL_checkinteger(L, 2);
    if (index < 0 || static_cast<size_t>(index) >= skill->getValueCount()) luaL_argerror(L, 2, "no such skill value");
    lua_settop(L, 0);
    lua_pushnumber(L, skill->getSkillValue(static_cast<int>(index)));
    return 1;
}

int LuaRegister::getSkillId(lua_State* L) {
    const QMBaseSkill* skill = checkSkill(L, 1);
    lua_settop(L, 0);
    lua_pushinteger(L, skill->getId());
    return 1;
}

int LuaRegister::getMainSkillTargetPos(lua_State* L) {
    const QMLuaMainSkill* skill = checkMainSkill(L, 1);
    lua_settop(L, 0);
    const engine::Vec2 at = skill->getTargetPos();
    lua_pushnumber(L, at.x);
    lua_pushnumber(L, at.y);
    return 2;
}

int LuaRegister::getMainSkillTargetDirection(lua_State* L) {
    const QMLuaMainSkill* skill = checkMainSkill(L, 1);
    lua_settop(L, 0);
    lua_pushnumber(L, skill->getAngle());
    return 1;
}

int LuaRegister::getSubSkillTargetPos(lua_State* L) {
    QMBaseHero* hero = checkRef<QMBaseHero>(L, 1, "hero");
    lua_settop(L, 0);
    const engine::Vec2 at = QMSkillUnits::smallSkillPoint(hero);
    lua_pushnumber(L, at.x);
    lua_pushnumber(L, at.y);
    return 2;
}

int LuaRegister::createBullet(lua_State* L) {
    QMBulletConfig* config = checkBox<QMBulletConfig>(L, 1, kBulletConfig);
    const float x = static_cast<float>(luaL_checknumber(L, 2));
    const float y = static_cast<float>(luaL_checknumber(L, 3));
    QMSkillEffects::requestBullet(config, engine::Vec2(x, y));
    return 0;
}

int LuaRegister::createAoe(lua_State* L) {
    QMAoeConfig* config = checkBox<QMAoeConfig>(L, 1, kAoeConfig);
    const float x = static_cast<float>(luaL_checknumber(L, 2));
    const float y = static_cast<float>(luaL_checknumber(L, 3));
    QMSkillEffects::requestArea(config, engine::Vec2(x, y));
    return 0;
}
