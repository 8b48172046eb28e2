// What a skill cast costs next to a hero's normal attack, on the battle sandbox (which
// builds every bullet and area effect asked of it, as the battle scene does): one normal
// attack (a homing bullet), an area sub skill, a three-bullet sub skill, a main-skill
// volley step, and a Lua skill's animation-event hook (the packaged MeteorCall script: an
// area, a bullet and three buff configurations built in Lua).
//
//   bench_skills [--benchmark_filter=...]
// Each iteration times 16 casts; between iterations (untimed) the field runs 2 s so the
// bullets and areas of the casts play out and are swept, and the collector runs.
// Counter: us_per_cast. Compare each case with NormalAttack.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "Classes/Battle/Lua/LuaRegister.h"
#include "Classes/Battle/Sandbox/QMBattleSandbox.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Skill/QMLuaSubSkill.h"
#include "Classes/Battle/Bullet/QMBulletConfig.h"
#include "Classes/Battle/Skill/Family/QMSkillEffects.h"
#include "Classes/Battle/Skill/QMSkillManager.h"
#include "Classes/Battle/Skill/QMSkillUnits.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMStageEnemyInfo.h"
#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Ref.h"
#include "engine/base/SingletonRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/lua/LuaEngine.h"
#include "engine/scene/Scene.h"
#include "struct.pb.h"

namespace {
constexpr int kCastsPerIteration = 16;

struct Field {
    QMBattleSandbox* sandbox = nullptr;
    QMBaseHero* hero = nullptr;
};

Field freshField() {
    engine::SingletonRegistry::resetAll();
    engine::AutoreleasePool::instance().drain();
    engine::FileUtils::getInstance()->setSearchPaths({std::string(QM_ASSETS_DIR) + "/"});
    QMDataManager::getInstance()->preLoad();
    auto info = std::make_unique<VevovOveDede::HttpMessage::PBUserBaseInfo>();
    info->set_level(5);
    PlayerNetData::getInstance()->m_BaseInfo = std::move(info);
    lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
    LuaRegister::registerAll(L);
    engine::LuaEngine::getInstance()->executeScriptFile("lua/init.lua");
    engine::Director* director = engine::Director::getInstance();
    director->setClock(engine::Director::Clock::Fixed);
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->mainLoop();

    Field field;
    field.sandbox = QMBattleSandbox::create();
    scene->addChild(field.sandbox);
    field.sandbox->addShip();
    QMHeroValue value;
    value.setInfo(10002, 20, 3); // ranged: its normal attack is a bullet
    field.hero = field.sandbox->addHero(value, 1);
    // Every enemy in reach of the hero and of its skills.
    field.hero->getState()->SetBaseValue(StateType::AttackRangeMin, 0);
    field.hero->getState()->SetBaseValue(StateType::AttackRange, 1000);
    for (int k = 0; k < 5; ++k) {
        EnemyValue enemy;
        enemy.enemyId = 20004;
        enemy.enemyLv = 1;
        enemy.enemyHp = 2000000000;
        enemy.enemyAtk = 1;
        field.sandbox->addEnemy(enemy, engine::Vec2(480 + 50 * k, 300 + 40 * k));
    }
    field.sandbox->startFight();
    // Past the births, so the targets can be aimed at.
    for (int i = 0; i < 120; ++i) director->mainLoop();
    return field;
}

void playOut() {
    // The targets never fall: every case keeps hitting the same five enemies.
    for (QMUnit* enemy : QMGameState::live(QMGameState::getInstance()->enemies))
        enemy->getState()->setCurHp(enemy->getState()->GetValue(StateType::Hp));
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 120; ++i) director->mainLoop();
    lua_gc(engine::LuaEngine::getInstance()->getLuaState(), LUA_GCCOLLECT, 0);
}

void measure(benchmark::State& state, const std::function<void(Field&)>& prepare,
             const std::function<void(Field&)>& cast) {
    Field field = freshField();
    prepare(field);
    int casts = 0;
    const int built = field.sandbox->getBulletsBuilt() + field.sandbox->getAoesBuilt();
    for (auto _ : state) {
        for (int i = 0; i < kCastsPerIteration; ++i) cast(field);
        casts += kCastsPerIteration;
        state.PauseTiming();
        playOut();
        state.ResumeTiming();
    }
    state.counters["us_per_cast"] =
        benchmark::Counter(static_cast<double>(casts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(casts);
    // Bullets and areas the sandbox built per cast: what each case really asked for.
    state.counters["objects_per_cast"] =
        static_cast<double>(field.sandbox->getBulletsBuilt() + field.sandbox->getAoesBuilt() - built) / casts;
    engine::SingletonRegistry::resetAll();
    engine::AutoreleasePool::instance().drain();
}

template <class T>
T* addSkill(Field& field, int id) {
    QMBaseSkill* skill = QMSkillManager::getInstance()->createSkill(id, field.hero);
    field.hero->addChild(skill);
    return dynamic_cast<T*>(skill);
}

QMLuaSubSkill* g_sub = nullptr;
QMLuaMainSkill* g_main = nullptr;

// What the hero's normal attack asks for (QMBaseHero::fireFunc): a homing bullet of its
// row's bullet with its plain attack, at an enemy in reach.
void NormalAttack(benchmark::State& state) {
    measure(
        state, [](Field&) {},
        [](Field& f) {
            QMUnit* target = QMSkillUnits::enemyBySmallSkill(f.hero);
            if (target == nullptr) return;
            const QMUnitState* stats = f.hero->getState();
            QMAtkValue atk;
            atk.attackType = f.hero->getRow().atkType;
            atk.attackValue = static_cast<int>(stats->GetValue(StateType::Attack));
            atk.critRate = stats->GetValue(StateType::CritRate);
            atk.critDamage = stats->GetValue(StateType::CritDamage);
            QMSkillEffects::requestBullet(QMBulletConfig::createLock(f.hero->getRow().bulletId, f.hero, atk, target),
                                          f.hero->getFirePos());
        });
}

void AreaSubSkill(benchmark::State& state) {
    measure(
        state, [](Field& f) { g_sub = addSkill<QMLuaSubSkill>(f, 90012); },
        [](Field&) {
            g_sub->isHaveTarget();
            g_sub->Fire();
        });
}

void ThreeBulletSubSkill(benchmark::State& state) {
    measure(
        state, [](Field& f) { g_sub = addSkill<QMLuaSubSkill>(f, 90059); },
        [](Field&) {
            g_sub->isHaveTarget();
            g_sub->Fire();
        });
}

void AreaMainSkill(benchmark::State& state) {
    measure(
        state,
        [](Field& f) {
            g_main = addSkill<QMLuaMainSkill>(f, 90007);
            g_main->active(engine::Vec2(900, 400));
        },
        [](Field&) { g_main->Fire(); });
}

void LuaSkillEventHook(benchmark::State& state) {
    measure(
        state,
        [](Field& f) {
            g_main = addSkill<QMLuaMainSkill>(f, 90001);
            g_main->active(engine::Vec2(900, 400));
            g_main->onCast(); // the script keeps the aim
            g_main->onSkillEnd();
        },
        [](Field&) { g_main->onAnimationEvent("e_ult"); });
}

BENCHMARK(NormalAttack)->Unit(benchmark::kMicrosecond);
BENCHMARK(AreaSubSkill)->Unit(benchmark::kMicrosecond);
BENCHMARK(ThreeBulletSubSkill)->Unit(benchmark::kMicrosecond);
BENCHMARK(AreaMainSkill)->Unit(benchmark::kMicrosecond);
BENCHMARK(LuaSkillEventHook)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
