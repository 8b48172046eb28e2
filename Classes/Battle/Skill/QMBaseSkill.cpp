/*
 * Builds a skill from its data row, scales its values by level and connects it to an optional Lua
 * script. init copies the row, fills the values and then runs the script, whose returned table is
 * stored in the global Skills under the skill's handle. The on... methods look that table up again
 * for each hook, so C++ keeps no Lua reference of its own. The destructor removes the entry.
 */
#include "Classes/Battle/Skill/QMBaseSkill.h"

#include "Classes/Battle/Skill/QMScriptRef.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Lua/LuaHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/lua/LuaEngine.h"

namespace {

// Raw reads and writes: a script may give the globals metamethods, and the
// skill's own entry is the program's business, not the script's.
void pushSkillsTable(lua_State* L) {
    // The raw read leaves one value on the stack, nil when the global is absent, so callers test
    // it with lua_istable before indexing.
    lua_pushliteral(L, "Skills");
    lua_rawget(L, LUA_GLOBALSINDEX);
}

// Every entry into the state from a skill, protected as a whole: pushes that
// allocate may start a collection, which runs finalizers.
template <class F>
bool protect(F&& work) {
    return engine::LuaEngine::protect(engine::LuaEngine::getInstance()->getLuaState(), 0, 0, work);
}

} // namespace

QMBaseSkill* QMBaseSkill::create(int id, QMUnit* owner) {
    return engine::makeAutoreleased<QMBaseSkill>([&](QMBaseSkill* s) { return s->init(id, owner); });
}

QMUnit* QMBaseSkill::getOwner() const { return m_owner.get(); }

void* QMBaseSkill::luaRef() const { return QMScriptRef::of(this); }

QMBaseSkill::~QMBaseSkill() {
    if (m_scriptLoaded) {
        // The handle is taken while the QMHandleTarget base still exists. Writing nil under it
        // drops the instance table from Skills, which would otherwise keep it from being
        // collected.
        void* ref = luaRef();
        protect([ref](lua_State* L) {
            pushSkillsTable(L);
            if (lua_istable(L, -1)) {
                lua_pushlightuserdata(L, ref);
                lua_pushnil(L);
                lua_rawset(L, -3);
            }
            return 0;
        });
    }
}

bool QMBaseSkill::init(int id, QMUnit* owner) { return init(id, 1, owner); }

bool QMBaseSkill::init(int id, int level, QMUnit* owner) {
    if (!Node::init()) return false;
    const QMDataManager* data = QMDataManager::getInstance();
    const Skill_Info* row = data->m_SkillInfo ? data->m_SkillInfo->getInfoById(id) : nullptr;
    if (row == nullptr) {
        engine::logError("QMBaseSkill: no skill row %d", id);
        return false;
    }
    m_id = id;
    m_level = level;
    m_owner = owner;
    m_row = *row;
    m_baseValues.clear();
    m_values.clear();
    for (const SkillAttribute& attribute : row->attributes) {
        m_baseValues.push_back(attribute.baseVal);
        // Level 1 gives the plain base value. With base 10 and step 2, level 3 gives 10 + 2 x 2 =
        // 14.
        m_values.push_back(attribute.baseVal + static_cast<float>(level - 1) * attribute.stepVal);
    }
    // The chunk runs after the values are filled but before a derived init sets its type and
    // cooldown. A script that fails does not make init fail.
    if (!row->luaName.empty()) createLuaSkill();
    return true;
}

float QMBaseSkill::stepOf(size_t index) const {
    return m_row && index < m_row->attributes.size() ? m_row->attributes[index].stepVal : 0.0f;
}

void QMBaseSkill::setLevel(int level) {
    m_level = level;
    // Counts from the base values, so repeated level changes don't add up, and values given
    // through setValue are overwritten. The double bound covers lists of different length.
    for (size_t i = 0; i < m_values.size() && i < m_baseValues.size(); ++i)
        m_values[i] = m_baseValues[i] + static_cast<float>(level - 1) * stepOf(i);
    onValuesChanged();
}

void QMBaseSkill::setBaseValue(int index, float value) {
    if (index < 1) return;
    const size_t i = static_cast<size_t>(index - 1);
    // An enemy row may name a parameter the skill row does not list.
    if (i >= m_baseValues.size()) {
        // Both lists grow to the same length. With three values, index 5 adds slots 3 and 4 and
        // fills slot 4; the row has no step for it, so its value is the same at every level.
        m_baseValues.resize(i + 1, 0.0f);
        m_values.resize(i + 1, 0.0f);
    }
    m_baseValues[i] = value;
    m_values[i] = value + static_cast<float>(m_level - 1) * stepOf(i);
    onValuesChanged();
}

float QMBaseSkill::getSkillValue(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_values.size() ? m_values[static_cast<size_t>(index)] : 0.0f;
}

bool QMBaseSkill::isActive() { return m_ready; }

void QMBaseSkill::playSkillSound() const {
    if (!m_row || m_row->soundId == 0) return;
    // Observers receive the address of this local copy, so it must not be kept after the call
    // returns.
    int soundId = m_row->soundId;
    ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, &soundId);
}

namespace {
// Only names a packaged file could have: no path pieces, no dots.
bool isScriptName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}
} // namespace

void QMBaseSkill::createLuaSkill() {
    if (!isScriptName(m_row->luaName)) {
        engine::logError("[lua error]skill %d: script name refused: %s", m_id, m_row->luaName.c_str());
        return;
    }
    const std::string path = "lua/skills/" + m_row->luaName + ".lua";
    std::string text;
    // A script the package does not hold leaves the skill without one (logged).
    if (!engine::LuaEngine::readScript(path, text)) return;
    attachScript(text, "@" + path);
}

bool QMBaseSkill::attachScript(std::string_view text, const std::string& chunkName) {
    void* ref = luaRef();
    if (ref == nullptr) return false; // no handle Lua could hold
    bool attached = false;
    protect([&](lua_State* L) {
        pushSkillsTable(L);
        if (!lua_istable(L, -1)) return luaL_error(L, "the global Skills is missing");
        const int skills = lua_gettop(L);
        if (LuaHelper::dostring(L, text, chunkName) != 0) return 0; // logged by dostring
        // The Skills table sits at index skills, so the chunk's first result is at skills + 1. An
        // unchanged top means that it returned nothing.
        if (lua_gettop(L) == skills || !lua_istable(L, skills + 1)) {
            engine::logError("[lua error]skill %d: %s returned no table", m_id, chunkName.c_str());
            return 0;
        }
        // Drops any further results, so the instance table is on top and the -3 offsets below
        // reach it.
        lua_settop(L, skills + 1);
        lua_pushliteral(L, "skillRef");
        lua_pushlightuserdata(L, ref);
        lua_rawset(L, -3);
        lua_pushliteral(L, "ownerRef");
        lua_pushlightuserdata(L, QMScriptRef::of(m_owner.get()));
        lua_rawset(L, -3);
        lua_pushlightuserdata(L, ref);
        // lua_rawset wants the key under the value, so the handle is moved below the instance
        // table before both are stored in Skills.
        lua_insert(L, -2);
        lua_rawset(L, skills);
        // Set last: a Lua error in any earlier step leaves the block with this still false, and
        // the skill then counts as having no script.
        attached = true;
        return 0;
    });
    if (attached) m_scriptLoaded = true;
    return attached;
}

void QMBaseSkill::callScriptHook(const char* name, const std::string* event) {
    if (!m_scriptLoaded) return;
    void* ref = luaRef();
    // Looks the hook up the ordinary way (a script's table may inherit its
    // hooks through a metatable) and calls it with the instance table.
    protect([&](lua_State* L) {
        pushSkillsTable(L);
        if (!lua_istable(L, -1)) return luaL_error(L, "the global Skills is missing");
        lua_pushlightuserdata(L, ref);
        lua_rawget(L, -2);
        if (!lua_istable(L, -1)) return 0;
        lua_getfield(L, -1, name);
        // A hook the script does not define is skipped silently, so scripts need only the ones
        // they use.
        if (!lua_isfunction(L, -1)) return 0;
        lua_pushvalue(L, -2);
        if (event != nullptr) lua_pushlstring(L, event->data(), event->size());
        lua_call(L, event != nullptr ? 2 : 1, 0);
        return 0;
    });
}

void QMBaseSkill::onBorn() { callScriptHook("onBorn"); }
void QMBaseSkill::onCast() { callScriptHook("onCast"); }
void QMBaseSkill::onDead() { callScriptHook("onDead"); }
void QMBaseSkill::onSkillEnd() { callScriptHook("onSkillEnd"); }
void QMBaseSkill::onAnimationEvent(const std::string& name) { callScriptHook("onAnimationEvent", &name); }
