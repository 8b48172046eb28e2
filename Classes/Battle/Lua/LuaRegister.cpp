/*
 * Lets skill scripts build attack values, buffs, bullets and areas, and read facts about live
 * skills and units. A call from Lua lands in a small C function that makes an Args to check the
 * count and fetch typed arguments, calls the battle class and pushes the result. Configurations
 * travel as full userdata holding one pointer: newBox makes them, and the type's __gc hook deletes
 * or releases what they hold. Skills and units travel as light userdata that is looked up through
 * QMScriptRef on each use. registerAll has to run first, because newBox and Args::box both take
 * the metatables from the Lua registry.
 */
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
#include "engine/platform/lua/LuaEngine.h"

#include <cstdlib>
#include <cstring>

namespace {

// Each name is the registry key of a metatable and also the text shown in error messages. newBox,
// Args::box and the __gc hooks must use the same one for a type, or its values are refused.
constexpr const char* kAtkValue = "qm.AtkValue";
constexpr const char* kBuffConfig = "qm.BuffConfig";
constexpr const char* kBulletConfig = "qm.BulletConfig";
constexpr const char* kAoeConfig = "qm.AoeConfig";

// ---- arguments -----------------------------------------------------------

// One bound function's arguments, checked before any is read: the count
// first, then each read checks the type of its own argument. A refusal is a
// Lua error naming the function as scripts write it ("qm.BuffConfig.propBuff:
// expected 2 arguments, got 1"), so no binding reads a slot that is not there
// or takes one kind of value for another. Reads count the function's own
// arguments from 1.
class Args {
public:
    // OnModule: a colon call on the module table (qm.BuffConfig:propBuff(...))
    // is taken as the dot call, its table in front skipped.
    enum class Call { Plain, OnModule };

    // Works out how many arguments the script meant and where the first one sits. For
    // qm.BuffConfig:propBuff(7, 2.5) the stack holds 3 values with the module table first, so
    // first_ becomes 2 and the count 2. The dot call holds 2 values and keeps first_ at 1.
    Args(lua_State* L, const char* function, int count, int optional = 0, Call call = Call::Plain)
        : L_(L), function_(function) {
        int given = lua_gettop(L);
        // Only a table is skipped. Handles and configurations are userdata, so a real first
        // argument of those kinds is never mistaken for the module.
        if (call == Call::OnModule && lua_istable(L, 1)) {
            first_ = 2;
            --given;
        }
        given_ = given;
        // Both ends are inclusive: with count 5 and optional 1, five or six arguments pass while
        // four or seven raise the error below.
        if (given >= count && given <= count + optional) return;
        if (optional == 0) {
            luaL_error(L, "%s: expected %d argument%s, got %d", function, count, count == 1 ? "" : "s", given);
        }
        // Reached only when optional is not 0, since the luaL_error above does not return.
        luaL_error(L, "%s: expected %d to %d arguments, got %d", function, count, count + optional, given);
    }

    // lua_isnumber also accepts a string that converts to a number, so "12" reads as 12. A label
    // replaces "argument n" in the error message; atkNewIndex uses it to name the field being set.
    double number(int n, const char* label = nullptr) const {
        if (!lua_isnumber(L_, at(n))) fail(n, label, "a number");
        return static_cast<double>(lua_tonumber(L_, at(n)));
    }
    float real(int n, const char* label = nullptr) const { return static_cast<float>(number(n, label)); }
    // Integer arguments saturate at the int limits, as every number a file
    // holds does (a script's 3e9 is INT_MAX, not a wrapped negative); NaN
    // reads as 0.
    int integer(int n, const char* label = nullptr) const { return engine::saturatingInt(number(n, label)); }
    // The count is tested before the slot is looked at, so an omitted argument never reaches
    // lua_isnil. An explicit nil gives the fallback as well, while a value of another wrong kind
    // still raises the error from number().
    int optInteger(int n, int fallback) const { return n > given_ || lua_isnil(L_, at(n)) ? fallback : integer(n); }
    // Numbers pass too, because Lua counts them as convertible; lua_tostring then turns the stack
    // slot itself into a string. The pointer belongs to Lua and holds only while that value stays
    // on the stack, so use or copy it before clearing the stack.
    const char* string(int n, const char* label = nullptr) const {
        if (!lua_isstring(L_, at(n))) fail(n, label, "a string");
        return lua_tostring(L_, at(n));
    }

    // A full userdata of the type registered as `typeName`, told by the
    // registry's metatable, which scripts cannot reach or change.
    template <class T>
    T* box(int n, const char* typeName) const {
        // lua_touserdata returns a pointer for light userdata as well, and that pointer is no box
        // to read a T* from. The slot is therefore not dereferenced until the type and metatable
        // checks have passed.
        auto** slot = static_cast<T**>(lua_touserdata(L_, at(n)));
        bool typed = false;
        // lua_getmetatable pushes nothing when it returns 0, so the two pops belong inside this
        // branch. With both metatables pushed and popped here, the stack leaves at the height it
        // had.
        if (slot != nullptr && lua_type(L_, at(n)) == LUA_TUSERDATA && lua_getmetatable(L_, at(n)) != 0) {
            luaL_getmetatable(L_, typeName);
            typed = lua_rawequal(L_, -1, -2) != 0;
            lua_pop(L_, 2);
        }
        // fail does not return, which is what makes reading *slot on the next line valid: by then
        // slot is not null and has the right type.
        if (!typed) fail(n, nullptr, typeName);
        // deleteBox and releaseBox leave null behind, so a box whose content is already gone is
        // refused. Callers may dereference the result without a check of their own.
        if (*slot == nullptr) refuse(n, "is a released configuration");
        return *slot;
    }
    QMAtkValue* atk(int n) const { return box<QMAtkValue>(n, kAtkValue); }
    QMBuffConfig* buff(int n) const { return box<QMBuffConfig>(n, kBuffConfig); }

    // A script handle of a live object of kind T (QMScriptRef).
    template <class T>
    T* ref(int n, const char* what) const {
        // Anything but light userdata skips the lookup and ends in the same error as a handle that
        // find does not know. T decides which kind of object is accepted.
        T* object = lua_islightuserdata(L_, at(n)) ? QMScriptRef::find<T>(lua_touserdata(L_, at(n))) : nullptr;
        if (object == nullptr) luaL_error(L_, "%s: argument %d is a bad %s handle", function_, n, what);
        return object;
    }
    QMBaseSkill* skill(int n) const { return ref<QMBaseSkill>(n, "skill"); }
    QMUnit* unit(int n) const { return ref<QMUnit>(n, "unit"); }

    // For arguments of the right type but with an unusable value, such as a state type of 12.
    // Callers rely on it not returning and go on without an else.
    [[noreturn]] void refuse(int n, const char* why) const {
        luaL_error(L_, "%s: argument %d %s", function_, n, why);
        std::abort(); // luaL_error does not return
    }

private:
    // Maps an argument number to its stack slot: argument 1 is slot 1 in a dot call and slot 2
    // when the module table was skipped.
    int at(int n) const { return first_ + n - 1; }
    [[noreturn]] void fail(int n, const char* label, const char* expected) const {
        const char* got = luaL_typename(L_, at(n));
        if (label != nullptr) luaL_error(L_, "%s: %s must be %s, got %s", function_, label, expected, got);
        luaL_error(L_, "%s: argument %d must be %s, got %s", function_, n, expected, got);
        std::abort(); // luaL_error does not return
    }

    // Only plain pointers and integers are held, so an error that leaves by longjmp skips no
    // cleanup here. The function name is kept by pointer, so it must outlive the Args; callers
    // pass literals or constants.
    lua_State* L_;
    const char* function_;
    int first_ = 1;
    int given_ = 0;
};

// ---- userdata ------------------------------------------------------------

template <class T>
T** newBox(lua_State* L, const char* typeName, T* object) {
    // The userdata holds just the pointer. It is filled in before the metatable is attached, so a
    // __gc hook can never meet an uninitialised box.
    auto** box = static_cast<T**>(lua_newuserdata(L, sizeof(T*)));
    *box = object;
    luaL_getmetatable(L, typeName);
    // Takes the metatable off the stack again, leaving the new userdata on top as the binding's
    // return value.
    lua_setmetatable(L, -2);
    return box;
}

// Collection hooks: only the collector calls them, on their own type.
template <class T>
int deleteBox(lua_State* L, const char* typeName) {
    auto** box = static_cast<T**>(luaL_checkudata(L, 1, typeName));
    // Deleting null does nothing, so a second call on the same box is harmless once the pointer
    // has been cleared.
    delete *box;
    *box = nullptr;
    return 0;
}

// The counterpart of pushRetained: gives back the one reference that the box took. The object
// itself lives on if others still hold references.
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
    // A factory that returns null reaches the script as nil rather than as an empty box, so
    // scripts can test the result.
    if (object == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    // Balanced by releaseBox when the userdata is collected. Without it the box would hold a
    // pointer it has no claim on.
    object->retain();
    newBox(L, typeName, object);
    return 1;
}

// ---- qm.AtkValue ---------------------------------------------------------

int atkCreate(lua_State* L) {
    // The temporary exists only for its constructor's count check; there are no arguments to read
    // afterwards.
    Args(L, "qm.AtkValue.create", 0, 0, Args::Call::OnModule);
    newBox(L, kAtkValue, new QMAtkValue());
    return 1;
}

// Lua calls this for every read of a field, with the value and the key. A key that is not a
// string, or names none of the five fields, gives nil, as a missing key in a table would.
int atkIndex(lua_State* L) {
    const QMAtkValue* atk = Args(L, kAtkValue, 2).atk(1);
    // lua_type is used because lua_isstring would also let a number through, and lua_tostring
    // would then convert the key on the stack.
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : nullptr;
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
        // Passing the length keeps the whole name, even one with a zero byte in it.
        lua_pushlstring(L, atk->hitAniName.data(), atk->hitAniName.size());
    } else {
        lua_pushnil(L);
    }
    return 1;
}

// Lua calls this for every field assignment, with the value, the key and the new value. The key
// doubles as the label, so assigning nil to critRate reports "qm.AtkValue: critRate must be a
// number, got nil". Keys that match no field are ignored, and nothing is stored on the userdata.
int atkNewIndex(lua_State* L) {
    const Args args(L, kAtkValue, 3);
    QMAtkValue* atk = args.atk(1);
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : nullptr;
    if (key == nullptr) return 0;
    if (std::strcmp(key, "attackType") == 0) {
        atk->attackType = args.integer(3, key);
    } else if (std::strcmp(key, "attackValue") == 0) {
        atk->attackValue = args.integer(3, key);
    } else if (std::strcmp(key, "critRate") == 0) {
        atk->critRate = args.real(3, key);
    } else if (std::strcmp(key, "critDamage") == 0) {
        atk->critDamage = args.real(3, key);
    } else if (std::strcmp(key, "hitAniName") == 0) {
        atk->hitAniName = args.string(3, key);
    }
    return 0;
}

int atkGc(lua_State* L) { return deleteBox<QMAtkValue>(L, kAtkValue); }

// ---- qm.BuffConfig -------------------------------------------------------

int pushBuff(lua_State* L, QMBuffConfig config) {
    // The factories return a buff by value; it is moved into a heap object that the box owns until
    // buffGc deletes it.
    newBox(L, kBuffConfig, new QMBuffConfig(std::move(config)));
    return 1;
}

// A constructor's arguments: dot and colon calls on the module alike.
Args buffArgs(lua_State* L, const char* function, int count) {
    return Args(L, function, count, 0, Args::Call::OnModule);
}

int buffProp(lua_State* L) {
    const Args args = buffArgs(L, "qm.BuffConfig.propBuff", 2);
    return pushBuff(L, QMBuffConfig::propBuff(args.integer(1), args.real(2)));
}

int buffFreeze(lua_State* L) {
    const Args args = buffArgs(L, "qm.BuffConfig.freezeBuff", 2);
    return pushBuff(L, QMBuffConfig::freezeBuff(args.integer(1), args.real(2)));
}

int buffKnockBack(lua_State* L) {
    const Args args = buffArgs(L, "qm.BuffConfig.knockBackBuff", 2);
    return pushBuff(L, QMBuffConfig::knockBackBuff(args.integer(1), args.real(2)));
}

int buffSlow(lua_State* L) {
    const Args args = buffArgs(L, "qm.BuffConfig.slowBuff", 3);
    return pushBuff(L, QMBuffConfig::slowBuff(args.integer(1), args.real(2), args.real(3)));
}

int buffStun(lua_State* L) {
    const Args args = buffArgs(L, "qm.BuffConfig.stunBuff", 3);
    return pushBuff(L, QMBuffConfig::stunBuff(args.integer(1), args.real(2), args.real(3)));
}

using DotBuilder = QMBuffConfig (*)(int, float, const QMAtkValue&, int);

// Shared body of the three buffs that carry an attack value; the build pointer picks the factory.
// args.atk never returns null, so dereferencing it in the call needs no test.
int buffDot(lua_State* L, const char* function, DotBuilder build) {
    const Args args = buffArgs(L, function, 4);
    return pushBuff(L, build(args.integer(1), args.real(2), *args.atk(3), args.integer(4)));
}

int buffBurn(lua_State* L) { return buffDot(L, "qm.BuffConfig.burnBuff", &QMBuffConfig::burnBuff); }
int buffPoison(lua_State* L) { return buffDot(L, "qm.BuffConfig.posionBuff", &QMBuffConfig::posionBuff); }
int buffVine(lua_State* L) { return buffDot(L, "qm.BuffConfig.vineBuff", &QMBuffConfig::vineBuff); }

// An instance method: the colon call supplies the configuration as argument 1, so the count of 3
// covers it plus the two values the script writes. It changes the boxed object in place and
// returns nothing.
int buffAddProp(lua_State* L) {
    const Args args(L, "qm.BuffConfig:addProp", 3);
    QMBuffConfig* config = args.buff(1);
    config->addProp(static_cast<StateBuffType>(args.integer(2)), args.real(3));
    return 0;
}

int buffSetAni(lua_State* L) {
    const Args args(L, "qm.BuffConfig:setAni", 5);
    QMBuffConfig* config = args.buff(1);
    config->setAni(args.string(2), args.string(3), args.integer(4), args.integer(5));
    return 0;
}

int buffGc(lua_State* L) { return deleteBox<QMBuffConfig>(L, kBuffConfig); }

// ---- qm.BulletConfig -----------------------------------------------------

int bulletLock(lua_State* L) {
    // Counted as a plain call, so only the dot form works: createLock called with a colon would
    // arrive with five arguments and be refused. All arguments are checked before the factory
    // runs, so a bad one never leaves a half-built bullet.
    const Args args(L, "qm.BulletConfig.createLock", 4);
    return pushRetained(L, kBulletConfig,
                        QMBulletConfig::createLock(args.integer(1), args.unit(2), *args.atk(3), args.unit(4)));
}

int bulletUnlock(lua_State* L) {
    const Args args(L, "qm.BulletConfig.createUnlock", 5);
    return pushRetained(L, kBulletConfig,
                        QMBulletConfig::createUnlock(args.integer(1), args.unit(2), *args.atk(3), args.real(4),
                                                     args.integer(5)));
}

// Arguments 3 and 4 are the x and y of a single vector.
int bulletNoHit(lua_State* L) {
    const Args args(L, "qm.BulletConfig.createNoHit", 4);
    return pushRetained(L, kBulletConfig,
                        QMBulletConfig::createNoHit(args.integer(1), args.unit(2),
                                                    engine::Vec2(args.real(3), args.real(4))));
}

int bulletAddBuff(lua_State* L) {
    const Args args(L, "qm.BulletConfig:addBuffConfig", 2);
    args.box<QMBulletConfig>(1, kBulletConfig)->addBuffConfig(*args.buff(2));
    return 0;
}

int bulletSetScale(lua_State* L) {
    const Args args(L, "qm.BulletConfig:setBulletScale", 2);
    args.box<QMBulletConfig>(1, kBulletConfig)->setBulletScale(args.real(2));
    return 0;
}

int bulletGc(lua_State* L) { return releaseBox<QMBulletConfig>(L, kBulletConfig); }

// ---- qm.AoeConfig --------------------------------------------------------

UnitType optTargetType(const Args& args, int n) {
    // Argument n may be left out or nil, which means Enemy. Other values must be exactly 1, 2 or
    // 4, so 0 and 3 are refused before the cast to UnitType.
    const int type = args.optInteger(n, static_cast<int>(UnitType::Enemy));
    if (type != 1 && type != 2 && type != 4) args.refuse(n, "must be a target type 1, 2 or 4");
    return static_cast<UnitType>(type);
}

int aoeInstant(lua_State* L) {
    const Args args(L, "qm.AoeConfig.createInstant", 5, 1);
    return pushRetained(L, kAoeConfig,
                        QMAoeConfig::createInstant(args.integer(1), args.unit(2), *args.atk(3),
                                                   engine::Size(args.real(4), args.real(5)), optTargetType(args, 6)));
}

// The script's order differs from the factory's: the target type is the optional argument 8, so it
// comes last for scripts, yet it is passed before arguments 6 and 7. Keep the numbers when
// reordering anything here.
int aoeInterval(lua_State* L) {
    const Args args(L, "qm.AoeConfig.createInterval", 7, 1);
    return pushRetained(L, kAoeConfig,
                        QMAoeConfig::createInterval(args.integer(1), args.unit(2), *args.atk(3),
                                                    engine::Size(args.real(4), args.real(5)), optTargetType(args, 8),
                                                    args.real(6), args.real(7)));
}

int aoeAddBuff(lua_State* L) {
    const Args args(L, "qm.AoeConfig:addBuffConfig", 2);
    args.box<QMAoeConfig>(1, kAoeConfig)->addBuffConfig(*args.buff(2));
    return 0;
}

int aoeGc(lua_State* L) { return releaseBox<QMAoeConfig>(L, kAoeConfig); }

} // namespace

int LuaRegister::registerAll(lua_State* L) {
    // The registrations allocate, so they run protected like every other
    // entry into the state.
    engine::LuaEngine::protect(L, 0, 0, [](lua_State* S) {
        // Each step registers one module or type and leaves the others alone; an error in one of
        // them abandons those after it.
        register_game_module(S);
        register_atkvalue(S);
        register_buffconfig(S);
        register_bulletConfig(S);
        register_aoeconfig(S);
        return 0;
    });
    return 1;
}

// The names in this table are what scripts call on CFun, and the error messages inside the
// functions repeat them, so change both together. The null pair marks the end of the list, as in
// the other tables below.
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
    engine::LuaEngine::registerModule(L, "CFun", functions);
    return 1;
}

int LuaRegister::register_atkvalue(lua_State* L) {
    static const luaL_Reg metamethods[] = {
        {"__index", atkIndex}, {"__newindex", atkNewIndex}, {"__gc", atkGc}, {nullptr, nullptr}};
    static const luaL_Reg constructors[] = {{"create", atkCreate}, {nullptr, nullptr}};
    // No method table is passed because atkIndex answers every read itself. The other three types
    // have no __index of their own and pass their methods instead.
    engine::LuaEngine::registerType(L, kAtkValue, metamethods, nullptr, constructors);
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
    engine::LuaEngine::registerType(L, kBuffConfig, metamethods, methods, constructors);
    return 1;
}

int LuaRegister::register_bulletConfig(lua_State* L) {
    static const luaL_Reg metamethods[] = {{"__gc", bulletGc}, {nullptr, nullptr}};
    static const luaL_Reg methods[] = {
        {"addBuffConfig", bulletAddBuff}, {"setBulletScale", bulletSetScale}, {nullptr, nullptr}};
    static const luaL_Reg constructors[] = {
        {"createLock", bulletLock}, {"createUnlock", bulletUnlock}, {"createNoHit", bulletNoHit}, {nullptr, nullptr}};
    engine::LuaEngine::registerType(L, kBulletConfig, metamethods, methods, constructors);
    return 1;
}

int LuaRegister::register_aoeconfig(lua_State* L) {
    static const luaL_Reg metamethods[] = {{"__gc", aoeGc}, {nullptr, nullptr}};
    static const luaL_Reg methods[] = {{"addBuffConfig", aoeAddBuff}, {nullptr, nullptr}};
    static const luaL_Reg constructors[] = {
        {"createInstant", aoeInstant}, {"createInterval", aoeInterval}, {nullptr, nullptr}};
    engine::LuaEngine::registerType(L, kAoeConfig, metamethods, methods, constructors);
    return 1;
}

// ---- CFun ----------------------------------------------------------------

namespace {

// Returns two separate Lua numbers, x then y, not a table. The point is taken by value, so
// clearing the arguments from the stack cannot disturb it.
int pushPoint(lua_State* L, engine::Vec2 at) {
    lua_settop(L, 0);
    lua_pushnumber(L, at.x);
    lua_pushnumber(L, at.y);
    return 2;
}

// Integers such as ids pass through double, which holds every 32-bit int exactly.
int pushNumber(lua_State* L, double value) {
    lua_settop(L, 0);
    lua_pushnumber(L, value);
    return 1;
}

} // namespace

int LuaRegister::getSkillAtkType(lua_State* L) {
    return pushNumber(L, Args(L, "CFun.getSkillAtkType", 1).skill(1)->getRow()->atkType);
}

int LuaRegister::getUnitState(lua_State* L) {
    const Args args(L, "CFun.getUnitState", 2, 0, Args::Call::OnModule);
    QMUnit* unit = args.unit(1);
    const int type = args.integer(2);
    // The range test has to come before the cast, so GetValue is asked only for state types 1 to
    // 11.
    if (type < 1 || type > 11) args.refuse(2, "must be a state type from 1 to 11");
    return pushNumber(L, unit->getState()->GetValue(static_cast<StateType>(type)));
}

int LuaRegister::getFirePos(lua_State* L) { return pushPoint(L, Args(L, "CFun.getFirePos", 1).unit(1)->getFirePos()); }

int LuaRegister::getSkillOwner(lua_State* L) {
    const QMBaseSkill* skill = Args(L, "CFun.getSkillOwner", 1).skill(1);
    lua_settop(L, 0);
    // The owner goes out as a QMScriptRef handle, not as a raw pointer, because Args::ref looks
    // handles up when a script passes them back in.
    lua_pushlightuserdata(L, QMScriptRef::of(skill->getOwner()));
    return 1;
}

int LuaRegister::getSkillValue(lua_State* L) {
    const Args args(L, "CFun.getSkillValue", 2);
    const QMBaseSkill* skill = args.skill(1);
    const double index = args.number(2);
    // Indices start at 0, unlike Lua's own lists: with three values, 0 to 2 are valid and 3 is
    // refused. The test is made on the double, before the cast, so a huge number cannot overflow
    // int. Written as a negation it also refuses NaN, for which both comparisons are false. A
    // fraction is cut off, so 1.5 reads value 1.
    if (!(index >= 0 && index < static_cast<double>(skill->getValueCount()))) args.refuse(2, "is no skill value");
    return pushNumber(L, skill->getSkillValue(static_cast<int>(index)));
}

int LuaRegister::getSkillId(lua_State* L) { return pushNumber(L, Args(L, "CFun.getSkillId", 1).skill(1)->getId()); }

int LuaRegister::getMainSkillTargetPos(lua_State* L) {
    const Args args(L, "CFun.getMainSkillTargetPos", 1);
    return pushPoint(L, args.ref<QMLuaMainSkill>(1, "main skill")->getTargetPos());
}

int LuaRegister::getMainSkillTargetDirection(lua_State* L) {
    const Args args(L, "CFun.getMainSkillTargetDirection", 1);
    return pushNumber(L, args.ref<QMLuaMainSkill>(1, "main skill")->getAngle());
}

int LuaRegister::getSubSkillTargetPos(lua_State* L) {
    const Args args(L, "CFun.getSubSkillTargetPos", 1);
    return pushPoint(L, QMSkillUnits::smallSkillPoint(args.ref<QMBaseHero>(1, "hero")));
}

// The configuration stays on the Lua stack during the call, so it cannot be collected while
// requestBullet works with it. Nothing is returned: the script gets no handle to the bullet.
int LuaRegister::createBullet(lua_State* L) {
    const Args args(L, "CFun.createBullet", 3);
    QMBulletConfig* config = args.box<QMBulletConfig>(1, kBulletConfig);
    QMSkillEffects::requestBullet(config, engine::Vec2(args.real(2), args.real(3)));
    return 0;
}

int LuaRegister::createAoe(lua_State* L) {
    const Args args(L, "CFun.createAoe", 3);
    QMAoeConfig* config = args.box<QMAoeConfig>(1, kAoeConfig);
    QMSkillEffects::requestArea(config, engine::Vec2(args.real(2), args.real(3)));
    return 0;
}
