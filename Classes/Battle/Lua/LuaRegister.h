#pragma once
// The surface skill scripts see: the module CFun and the userdata types
// qm.AtkValue, qm.BuffConfig, qm.BulletConfig and qm.AoeConfig. Start-up
// calls registerAll once, before "lua/init.lua" runs.
//
// Handles: skills and units reach Lua as light userdata script handles
// (QMScriptRef). Every function that takes one looks it up first and raises
// a Lua error ("bad skill handle", "bad unit handle") when it is stale, forged
// or of the wrong kind (a unit passed as a skill, a sub skill to the main-skill
// getters, a non-hero to getSubSkillTargetPos), so a script never reaches
// freed memory. getSkillValue refuses an index past the skill's values.
//
// Ownership: qm.AtkValue and qm.BuffConfig own their record and free it when
// collected; qm.BulletConfig and qm.AoeConfig retain their engine object while
// referenced and release it when collected. Bullets and areas copy what they
// need, so a configuration may be used again or dropped at any time.
//
// Arguments: every function checks how many it was given and the kind of
// each before it reads any, and refuses the call with a Lua error that names
// it ("qm.BuffConfig.propBuff: expected 2 arguments, got 1", "CFun.getSkillId:
// argument 1 is a bad skill handle"). qm.AtkValue.create, the qm.BuffConfig
// constructors and getUnitState also take a colon call on their module
// (qm.BuffConfig:propBuff(id, duration)), the module skipped.
//
// Userdata: a value is taken as qm.X only when its metatable is the one
// registered as "qm.X", which scripts can neither reach nor replace
// (getmetatable gives false, methods live in a table of their own, and the
// state has no debug library), so one type is never read as another.
//
// Every registration, like every call of the game into the state, runs
// protected.

#include <lua.hpp>

class LuaRegister {
public:
    // All of the below, in this order. Each returns 1.
    static int registerAll(lua_State* L);

    static int register_game_module(lua_State* L);
    static int register_atkvalue(lua_State* L);
    static int register_buffconfig(lua_State* L);
    static int register_bulletConfig(lua_State* L);
    static int register_aoeconfig(lua_State* L);

    // CFun.
    static int getSkillAtkType(lua_State* L);
    static int getUnitState(lua_State* L);
    static int getFirePos(lua_State* L);
    static int getSkillOwner(lua_State* L);
    static int getSkillValue(lua_State* L);
    static int getSkillId(lua_State* L);
    static int getMainSkillTargetPos(lua_State* L);
    static int getMainSkillTargetDirection(lua_State* L);
    static int getSubSkillTargetPos(lua_State* L);
    static int createBullet(lua_State* L);
    static int createAoe(lua_State* L);
};
