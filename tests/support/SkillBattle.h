/*
 * Lays generated skill and role files over the sample assets, loads the game data and Lua from
 * them, and lets a test place units and skills and step frames. Skills speak to the battle scene
 * through ObserverCenter; onEvent() takes its place, copying bullet and area requests into
 * `requests` without building them, and building enemies on demand. Units live in the engine scene
 * and in QMGameState, both process-wide, so one battlefield can exist at a time. Scripts a skill
 * needs must be written before that skill is made.
 */
#pragma once
// A small battlefield for skill tests and benchmarks: the headless engine on a
// temporary asset folder laid over assets/ (its own skill table and role
// skeletons with known cast events), the static data, the Lua surface and
// "lua/init.lua", and a stand-in for the battle scene that records what skills
// ask for (bullets, areas, enemies, the main-skill events) and builds it.
//
// Role skeletons: every role of the sample data gets the same skeleton, whose
// animations are
//   idle, atk ("e_atk" at 0.1 s), skill1 ("e_ult" at 0.2 s), skill2 and skill
//   ("e_atk" at 0.2 s), twice ("e_ult" at 0.1 and 0.3 s), jump ("e_blink1" 0.1,
//   "e_ult" 0.2, "e_atk" 0.25, "e_blink2" 0.4), cards (four "e_atk" 0.1 s apart),
//   silent (no event, 0.3 s);
// and the bone "b_fire" 40 points right of and 50 above the unit's origin.

#include "support/ProcessState.h"
#include "support/SkeletonText.h"

#include "Classes/Battle/Aoe/QMAoeConfig.h"
#include "Classes/Battle/Aoe/QMAoeManager.h"
#include "Classes/Battle/Aoe/QMBaseAoe.h"
#include "Classes/Battle/Buff/QMBuffConfig.h"
#include "Classes/Battle/Bullet/QMBaseBullet.h"
#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Bullet/QMBulletManager.h"
#include "Classes/Battle/Lua/LuaRegister.h"
#include "Classes/Battle/Skill/QMBaseSkill.h"
#include "Classes/Battle/Skill/QMSkillManager.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMStageEnemyInfo.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/lua/LuaEngine.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Scene.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace skilltest {

// What one creation request carried, copied during the notification.
struct Request {
    // Tells which fields below were filled; the rest keep their defaults. An area request, for
    // instance, has a null target, angle 0 and scale 1.
    int event = 0; // EVENT_CREATE_BULLET or EVENT_CREATE_AOE
    int id = 0;
    int type = 0; // BulletType or AoeType
    float x = 0, y = 0;
    QMAtkValue atk;
    float width = 0, height = 0; // areas
    float duration = 0, interval = 0;
    int targetType = 0;
    float angle = 0; // bullets
    int hitLimit = 0;
    // A bare pointer that holds no reference of its own, meant for comparing with the units a test
    // placed.
    QMUnit* target = nullptr;
    engine::Vec2 targetPos;
    float scale = 1;
    std::vector<QMBuffConfig> buffs;
    // Shares the config instead of copying it, so it outlives the notification. It stays null for
    // areas.
    engine::RefPtr<QMBulletConfig> bullet; // to play its callbacks
};

inline std::string roleSkeletonJson() {
    // The rotate keys all hold angle 0 and turn nothing; they give each animation its length. In
    // "jump" the last key at 0.6 s keeps the animation running 0.2 s past its last event at 0.4 s.
    // Tests count on these event times, so a change here must also go into the list at the top.
    return R"({"skeleton":{"spine":"3.8.99","width":80,"height":120},
"bones":[{"name":"root"},{"name":"b_body","parent":"root","y":60},{"name":"b_fire","parent":"root","x":40,"y":50},
         {"name":"b_head","parent":"root","y":110}],
"slots":[{"name":"body","bone":"b_body","attachment":"body"}],
"skins":[{"name":"default","attachments":{"body":{"body":{"width":80,"height":120}}}}],
"events":{"e_atk":{},"e_ult":{},"e_blink1":{},"e_blink2":{}},
"animations":{
 "idle":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":0}]}}},
 "atk":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":0.3,"angle":0}]}},"events":[{"time":0.1,"name":"e_atk"}]},
 "skill1":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":0}]}},"events":[{"time":0.2,"name":"e_ult"}]},
 "skill2":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":0}]}},"events":[{"time":0.2,"name":"e_atk"}]},
 "skill":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":0}]}},"events":[{"time":0.2,"name":"e_atk"}]},
 "twice":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":0}]}},
          "events":[{"time":0.1,"name":"e_ult"},{"time":0.3,"name":"e_ult"}]},
 "jump":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":0.6,"angle":0}]}},
         "events":[{"time":0.1,"name":"e_blink1"},{"time":0.2,"name":"e_ult"},{"time":0.25,"name":"e_atk"},
                   {"time":0.4,"name":"e_blink2"}]},
 "cards":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":0.6,"angle":0}]}},
          "events":[{"time":0.1,"name":"e_atk"},{"time":0.2,"name":"e_atk"},{"time":0.3,"name":"e_atk"},
                    {"time":0.4,"name":"e_atk"}]},
 "silent":{"bones":{"root":{"rotate":[{"time":0,"angle":0},{"time":0.3,"angle":0}]}}}
}})";
}

// Edits of the skill table the fixture writes: rows replaced or added whole,
// as JSON objects in the table's own form.
using SkillRows = std::vector<std::string>;

// Construction and destruction both reset every singleton, so units, skills and the scene obtained
// from a battlefield must not be used after it is gone. It does not depend on the test framework,
// and a setup that cannot work ends the process instead of failing an assertion.
class SkillBattle {
public:
    // Used for both adding and removing observers, so the two stay in step. An event handled in
    // onEvent() but absent here would never arrive.
    static constexpr int kEvents[] = {
        EVENT_CREATE_BULLET,        EVENT_CREATE_AOE,        EVENT_CREATE_ENEMY, EVENT_HERO_MAIN_SKILL_START,
        EVENT_HERO_MAIN_SKILL_FIRE, EVENT_ACTIVE_MAIN_SKILL, EVENT_PLAY_SOUND};

    explicit SkillBattle(const SkillRows& extraRows = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-skills-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, which is why it is given
        // the string's own buffer.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root_ = pattern;
        std::filesystem::create_directories(root_ + "/data");
        std::filesystem::create_directories(root_ + "/spine/role");
        std::filesystem::create_directories(root_ + "/writable");
        // The overlay is complete before any singleton is created, so the first lookup already
        // finds it. These writers read the sample tables by direct path and need no search paths.
        writeSkillTable(extraRows);
        writeRoleSkeletons();

        enginetest::resetProcessState();
        engine::FileUtils::getInstance()->setWritablePath(root_ + "/writable");
        // The temporary folder comes first, so its skill table and skeletons hide the sample files
        // of the same name; everything else is found in the assets. Swapping the two would disable
        // the overlay.
        engine::FileUtils::getInstance()->setSearchPaths({root_ + "/", QM_ASSETS_DIR "/"});
        director = engine::Director::getInstance();
        director->setRenderer(&renderer);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();

        // Has to follow setSearchPaths(), or the tables would not come from the overlay.
        QMDataManager::getInstance()->preLoad();
        lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
        // The C++ bindings are registered before init.lua runs, so the script can use them from
        // its first line.
        LuaRegister::registerAll(L);
        engine::LuaEngine::getInstance()->executeScriptFile("lua/init.lua");

        // Observing starts once setup is finished, so the records begin empty.
        for (int id : kEvents) ObserverCenter::getInstance()->addObserver(this, &SkillBattle::onEvent, id);
    }

    ~SkillBattle() {
        for (int id : kEvents) ObserverCenter::getInstance()->removeObserver(this, id);
        // The requests hold references to bullet configs and their callbacks. They are released
        // while the engine and Lua still stand; left to member destruction, they would go after
        // the reset below.
        requests.clear();
        // Runs in the destructor's body, before members are destroyed, because the director still
        // points at the member `renderer`.
        enginetest::resetProcessState();
        // With an error code, a folder that cannot be removed is ignored; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // A copy would share the temporary folder and remove it twice, and the observers are bound to
    // this one address.
    SkillBattle(const SkillBattle&) = delete;
    SkillBattle& operator=(const SkillBattle&) = delete;

    // A hero of the sample data at level 1 with every skill slot at level 1,
    // standing at `at` in `slot`, with Attack 100, crit rate 0.1, crit damage 1.5.
    QMBaseHero* hero(int heroId, engine::Vec2 at, int slot = 1, UnitCamp camp = UnitCamp::Player) {
        QMHeroValue value;
        value.setInfo(heroId, 1, 1);
        value.skillLevels = {{1, 1}, {2, 1}, {3, 1}};
        QMBaseHero* unit = QMBaseHero::create(value);
        if (unit == nullptr) return nullptr;
        unit->setCamp(camp);
        unit->setSlot(slot);
        unit->setPosition(at.x, at.y);
        QMUnitState* stats = unit->getState();
        // Set after create(), so these replace whatever the hero data gave and the numbers in
        // tests do not follow the sample tables.
        stats->SetBaseValue(StateType::Attack, 100);
        stats->SetBaseValue(StateType::CritRate, 0.1f);
        stats->SetBaseValue(StateType::CritDamage, 1.5f);
        scene->addChild(unit);
        // The unit is entered in two places by hand: the scene, which steps it with the frames,
        // and the list of heroes the battle state keeps.
        QMGameState::getInstance()->heroes.push_back(unit);
        return unit;
    }

    // An enemy of the sample data (hit points 1000, Attack 50) at `at`.
    QMBaseEnemy* enemy(int enemyId, engine::Vec2 at) {
        // Also used by onEvent(), so an enemy that a skill summons has the same level, hit points
        // and Attack as one placed by a test.
        EnemyValue value;
        value.enemyId = enemyId;
        value.enemyLv = 1;
        value.enemyHp = 1000;
        value.enemyAtk = 50;
        QMBaseEnemy* unit = QMBaseEnemy::create(value);
        if (unit == nullptr) return nullptr;
        unit->setCamp(UnitCamp::Enemy);
        unit->setPosition(at.x, at.y);
        scene->addChild(unit);
        QMGameState::getInstance()->enemies.push_back(unit);
        return unit;
    }

    // Meant to be called once: a second call would add another ship to the scene and point
    // QMGameState at that one, leaving the first as a child.
    QMBaseShip* ship() {
        QMBaseShip* unit = QMBaseShip::create();
        scene->addChild(unit);
        QMGameState::getInstance()->ship = unit;
        return unit;
    }

    // A skill of `id` on `owner`, a child of it, at `level`.
    template <class T = QMBaseSkill>
    T* skill(int id, QMUnit* owner, int level = 1) {
        QMBaseSkill* made = QMSkillManager::getInstance()->createSkill(id, owner);
        if (made == nullptr) return nullptr;
        // The level is in place before the skill joins its owner, so code that runs on entering
        // already sees it.
        made->setLevel(level);
        owner->addChild(made);
        // Null here means the skill exists but is not a T; it stays attached to its owner all the
        // same. Null from the check above means no skill was made.
        return dynamic_cast<T*>(made);
    }

    void frames(unsigned n) { director->stepFrames(n); }

    // A skill script in the packaged tree ("lua/skills/<name>.lua"), read when a
    // skill whose row names it is made.
    void writeScript(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(root_ + "/lua/skills");
        // The temporary stream closes at the end of the statement, so the whole script is on disk
        // before the next line.
        std::ofstream(root_ + "/lua/skills/" + name + ".lua") << text;
        // Forgets earlier lookups, so a script name that was searched for before this file existed
        // can now be found.
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    std::vector<Request> requests;
    std::vector<std::pair<int, QMUnit*>> castEvents; // EVENT_HERO_MAIN_SKILL_START / _FIRE, with the caster
    // Counts the notifications; their payload is not looked at.
    int activeEvents = 0;
    // Sound ids in the order they were asked for, repeats included.
    std::vector<int> sounds;
    // When set, EVENT_CREATE_ENEMY builds enemies (at the requested point); else it refuses.
    bool buildEnemies = true;

    engine::HeadlessRenderer renderer;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;

private:
    void onEvent(int id, void* payload) {
        // The id alone decides what `payload` points to and the casts are unchecked, so each case
        // must match what the sender of that event passes. Payloads are read during the call, and
        // whatever is kept is copied or referenced.
        switch (id) {
            case EVENT_CREATE_BULLET: {
                auto* p = static_cast<CreateBulletPayload*>(payload);
                Request r;
                r.event = id;
                r.id = p->config->id;
                r.type = static_cast<int>(p->config->type);
                r.x = p->x;
                r.y = p->y;
                r.atk = p->config->atkValue;
                r.angle = p->config->angle;
                r.hitLimit = p->config->hitLimit;
                r.target = p->config->target.get();
                r.targetPos = p->config->targetPos;
                r.scale = p->config->bulletScale;
                // Copied by value, so later changes to the config do not alter the record, whereas
                // `bullet` below shows them.
                r.buffs = p->config->buffConfigs;
                r.bullet = p->config;
                requests.push_back(std::move(r));
                break;
            }
            case EVENT_CREATE_AOE: {
                auto* p = static_cast<CreateAoePayload*>(payload);
                Request r;
                r.event = id;
                r.id = p->config->id;
                r.type = static_cast<int>(p->config->type);
                r.x = p->x;
                r.y = p->y;
                r.atk = p->config->atkValue;
                r.width = p->config->size.width;
                r.height = p->config->size.height;
                r.duration = p->config->duration;
                r.interval = p->config->interval;
                r.targetType = static_cast<int>(p->config->targetType);
                r.buffs = p->config->buffConfigs;
                requests.push_back(std::move(r));
                break;
            }
            case EVENT_CREATE_ENEMY: {
                auto* p = static_cast<CreateEnemyPayload*>(payload);
                // The answer travels back through the payload. With buildEnemies off, `result` is
                // left as the sender set it. The new enemy joins the scene and the enemy list
                // before the requesting skill continues.
                if (buildEnemies) p->result = enemy(p->enemyId, engine::Vec2(p->x, p->y));
                break;
            }
            case EVENT_HERO_MAIN_SKILL_START:
            // For these two events the payload is the casting unit itself, not a structure around
            // it.
            case EVENT_HERO_MAIN_SKILL_FIRE: castEvents.emplace_back(id, static_cast<QMUnit*>(payload)); break;
            case EVENT_ACTIVE_MAIN_SKILL: ++activeEvents; break;
            case EVENT_PLAY_SOUND: sounds.push_back(*static_cast<int*>(payload)); break;
            default: break;
        }
    }

    void writeSkillTable(const SkillRows& extraRows) {
        // The written file hides the sample table instead of merging with it, so the full table is
        // read, edited and written back.
        std::ifstream in(QM_ASSETS_DIR "/data/SD_Skill.json");
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document table;
        table.Parse(text.str().c_str());
        for (const std::string& rowText : extraRows) {
            rapidjson::Document row;
            row.Parse(rowText.c_str());
            // A malformed row ends the process at once, since a test would otherwise run against a
            // table without its edit. The row also needs an integer "id".
            if (row.HasParseError() || !row.IsObject()) std::abort();
            const int id = row["id"].GetInt();
            // A deep copy into the table's allocator, because `row` and its memory go at the end
            // of this pass.
            rapidjson::Value copy(row, table.GetAllocator());
            bool replaced = false;
            for (auto& existing : table.GetArray()) {
                if (existing["id"].GetInt() == id) {
                    // RapidJSON assignment moves, leaving `copy` null; the flag keeps that null
                    // from being appended below.
                    existing = copy;
                    replaced = true;
                    break;
                }
            }
            // An unknown id is added at the end. If two extra rows share a new id, the first is
            // appended and the second then replaces it, so the last one wins.
            if (!replaced) table.PushBack(copy, table.GetAllocator());
        }
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        table.Accept(writer);
        std::ofstream(root_ + "/data/SD_Skill.json") << out.GetString();
    }

    void writeRoleSkeletons() {
        std::ifstream in(QM_ASSETS_DIR "/data/SD_RoleAni.json");
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document roles;
        roles.Parse(text.str().c_str());
        for (const auto& role : roles.GetArray()) {
            // File names come from the role table, so the table itself needs no edit. Roles that
            // share a file just rewrite the same text.
            const std::string json = role["jsonFile"].GetString();
            const std::string atlas = role["atlasFile"].GetString();
            std::ofstream(root_ + "/spine/role/" + json) << roleSkeletonJson();
            std::ofstream(root_ + "/spine/role/" + atlas)
                << enginetest::skeletonAtlasText(role["pngFile"].GetString(), 128, 128, 80, 120);
        }
    }

    // Kept without a trailing slash, so the paths built from it begin their own part with one.
    std::string root_;
};

// A skill row in the table's form.
inline std::string skillRow(int id, int skillType, const std::string& luaName, const std::string& aniName,
                            const std::string& attributes, float cd = 5, float cost = 2) {
    // Holds at most 255 characters, fixed text included, and anything longer is cut off, so both
    // names must be short. They are inserted without escaping and must not contain quotes.
    char head[256];
    std::snprintf(head, sizeof head,
                  R"({"id":%d,"name":"t","luaName":"%s","aniName":"%s","atkType":1,"skillType":%d,"soundId":7,)", id,
                  luaName.c_str(), aniName.c_str(), skillType);
    std::string attr = attributes;
    std::string escaped;
    // The attributes are JSON stored inside a JSON string, so their quotes are escaped: {"a":1}
    // becomes {\"a\":1}. Nothing else is, so the text must hold no backslashes or line breaks.
    for (char c : attr) {
        if (c == '"') escaped += '\\';
        escaped += c;
    }
    // to_string writes six decimals, so a cd of 5 appears as 5.000000, which a JSON parser reads
    // as a floating-point number.
    return std::string(head) + R"("attribute":")" + escaped + R"(","cd":)" + std::to_string(cd) + R"(,"cost":)" +
        std::to_string(cost) + R"(,"desc":""})";
}

} // namespace skilltest
