// Skill scripts as the game runs them: the input is attached as the script of
// a hero's main skill, a hero's sub skill, a passive and an enemy's sub skill
// on a small battlefield (the skill fixture of the tests: its skill rows and
// role skeletons with known cast events, the CFun module, the qm userdata and
// "lua/init.lua"), and every hook runs: born, fired at a point and at a unit,
// cast with its skeleton events over the frames, a direct event, end, death,
// and an EC event. Each input starts from a fresh Lua state and fresh units,
// so nothing a script leaves in the globals reaches the next input. A script
// that never ends is stopped by the run guard with a logged error.

#include "FuzzSupport.h"

#include "support/SkillBattle.h"

#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"
#include "Classes/Battle/Skill/QMPossiveSkill.h"
#include "Classes/Foundation/Lua/LuaFunc.h"

#include <cstdlib>
#include <string>

namespace {

using skilltest::skillRow;

constexpr int kMain = 99401;
constexpr int kSub = 99402;
constexpr int kPassive = 99403;

const char* kValues = R"([{"baseVal":1.5,"stepVal":0.5},{"baseVal":20,"stepVal":5},{"baseVal":120,"stepVal":0},)"
                      R"({"baseVal":80,"stepVal":0},{"baseVal":2,"stepVal":0}])";

skilltest::SkillBattle& battle() {
    // Rows without a script name: the harness attaches the input itself.
    static skilltest::SkillBattle* b = new skilltest::SkillBattle(skilltest::SkillRows{
        skillRow(kMain, 1, "", "twice", kValues, 5, 2),
        skillRow(kSub, 2, "", "skill2", kValues, 0.1f, 0),
        skillRow(kPassive, 3, "", "", kValues),
    });
    return *b;
}

void freshLuaState() {
    engine::LuaEngine::resetInstance();
    engine::LuaEngine* lua = engine::LuaEngine::getInstance();
    LuaRegister::registerAll(lua->getLuaState());
    if (!lua->executeScriptFile("lua/init.lua")) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    battle();
    QMGameState::getInstance()->mode = GameMode::Pve;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    skilltest::SkillBattle& b = battle();
    const std::string_view script = fuzzsupport::asText(data, size);
    freshLuaState();

    QMBaseHero* hero = b.hero(10001, engine::Vec2(200, 400));
    QMBaseEnemy* enemy = b.enemy(20001, engine::Vec2(700, 400));
    if (hero == nullptr || enemy == nullptr) std::abort();
    auto* main = b.skill<QMLuaMainSkill>(kMain, hero);
    auto* sub = b.skill<QMLuaSubSkill>(kSub, hero);
    auto* passive = b.skill<QMPossiveSkill>(kPassive, hero);
    auto* enemySub = b.skill<QMLuaSubSkill>(kSub, enemy);
    if (main == nullptr || sub == nullptr || passive == nullptr || enemySub == nullptr) std::abort();
    QMBaseSkill* skills[] = {main, sub, passive, enemySub};
    for (QMBaseSkill* skill : skills) skill->attachScript(script, "=fuzz");

    for (QMBaseSkill* skill : skills) skill->onBorn();
    main->active(engine::Vec2(600, 420));
    main->onCast();
    sub->onCast();
    enemySub->onCast();
    b.frames(30); // the casts' skeleton events: onAnimationEvent and Fire
    main->active(enemy);
    main->onCast();
    b.frames(30);
    for (QMBaseSkill* skill : skills) {
        skill->onAnimationEvent("e_fuzz");
        skill->onSkillEnd();
    }
    LuaFunc::getInstance()->sendEvent("fuzz", engine::ValueMap{{"id", engine::Value(kMain)}});
    for (QMBaseSkill* skill : skills) skill->onDead();

    b.requests.clear();
    b.castEvents.clear();
    b.sounds.clear();
    QMGameState::getInstance()->heroes.clear();
    QMGameState::getInstance()->enemies.clear();
    b.scene->removeAllChildren(); // the units, and any a script's skill summoned
    b.frames(1);
    engine::AutoreleasePool::instance().drain();
    return 0;
}
