#pragma once
// A headless battlefield for the unit tests of the battle: the engine on the fixed step over
// assets/ (the sample tables and our generated skeletons: attacks land on "e_atk" at 0.3 s
// of a 0.6 s "atk", births take 0.5 s, deaths 0.6 s), the static data, a player level for the
// ship, a seeded battle generator and a QMBattleSandbox that builds bullets and area effects
// and runs the collision pass and the sweep after the units. Every singleton is reset before
// and after each case.

#include <memory>
#include <string>
#include <vector>

#include "Classes/Battle/Sandbox/QMBattleSandbox.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseEnemy.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMBaseShip.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMStageEnemyInfo.h"
#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "struct.pb.h"
#include "support/SceneFixture.h"

namespace battletest {

constexpr float kFrame = 1.0f / 60.0f;

inline EnemyValue enemyValue(int enemyId, int hp = 1000, float atk = 50) {
    EnemyValue v;
    v.enemyId = enemyId;
    v.enemyLv = 2;
    v.enemyHp = hp;
    v.enemyAtk = atk;
    v.enemyExp = 5;
    v.enemyCoin = 7;
    return v;
}

// Records the battle's local events of one kind, copying their payloads.
struct Recorder {
    std::vector<FloatingNumberPayload> numbers;
    std::vector<HitEffectPayload> hits;
    std::vector<UnitKilledPayload> kills;
    std::vector<int> bossDamage;

    void onEvent(int id, void* data) {
        if (id == EVENT_CREATE_NUMS) numbers.push_back(*static_cast<FloatingNumberPayload*>(data));
        if (id == EVENT_CREATE_HIT_EFFECT) hits.push_back(*static_cast<HitEffectPayload*>(data));
        if (id == EVENT_UNIT_KILLED) kills.push_back(*static_cast<UnitKilledPayload*>(data));
        if (id == EVENT_BOSS_BE_HURT) bossDamage.push_back(*static_cast<int*>(data));
    }
    void listen() {
        for (int id : {EVENT_CREATE_NUMS, EVENT_CREATE_HIT_EFFECT, EVENT_UNIT_KILLED, EVENT_BOSS_BE_HURT})
            ObserverCenter::getInstance()->addObserver(this, &Recorder::onEvent, id);
    }
    void stop() {
        for (int id : {EVENT_CREATE_NUMS, EVENT_CREATE_HIT_EFFECT, EVENT_UNIT_KILLED, EVENT_BOSS_BE_HURT})
            ObserverCenter::getInstance()->removeObserver(this, id);
    }
};

class BattleFixture : public enginetest::SceneFixture {
protected:
    BattleFixture() : SceneFixture({std::string(QM_ASSETS_DIR) + "/"}) {}

    void SetUp() override {
        SceneFixture::SetUp();
        QMDataManager::getInstance()->preLoad();
        auto info = std::make_unique<VevovOveDede::HttpMessage::PBUserBaseInfo>();
        info->set_level(5);
        PlayerNetData::getInstance()->m_BaseInfo = std::move(info);
        QMGameState::getInstance()->random.seed(1234);
        field = QMBattleSandbox::create();
        scene->addChild(field);
        recorder.listen();
    }
    void TearDown() override {
        recorder.stop();
        SceneFixture::TearDown();
    }

    // A hero of the sample tables at a grid slot; skill levels as given (slot -> level).
    QMBaseHero* hero(int heroId = 10002, int slot = 0, std::map<int, int> skills = {{1, 1}}) {
        QMHeroValue value;
        value.setInfo(heroId, 10, 3);
        value.skillLevels = std::move(skills);
        return field->addHero(value, slot);
    }
    QMBaseEnemy* enemy(int enemyId, engine::Vec2 at, int hp = 1000) {
        return field->addEnemy(enemyValue(enemyId, hp), at);
    }
    // Steps until the condition holds or `limit` frames passed; the frames it took.
    template <class Condition>
    unsigned until(Condition condition, unsigned limit = 3600) {
        unsigned n = 0;
        while (n < limit && !condition()) {
            frames(1);
            ++n;
        }
        return n;
    }

    QMBattleSandbox* field = nullptr;
    Recorder recorder;
};

} // namespace battletest
