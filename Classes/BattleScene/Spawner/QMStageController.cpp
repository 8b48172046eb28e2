/*
 * Walks through the waves with a wave index, a group index and one timer. update waits out the
 * timer, fetches the current group's map and passes it to createGroup, which asks for the enemies
 * tile by tile and then lets advance set the next wait or end the timeline. A boss group takes a
 * detour through a delayed callback, during which update does nothing. Spawn events run code that
 * may stop the stage, so started_ is checked again after each one.
 */
#include "Classes/BattleScene/Spawner/QMStageController.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "engine/base/Log.h"
#include "engine/tilemap/TMXMap.h"

#include <algorithm>

QMStageController* QMStageController::create() { return engine::makeAutoreleased<QMStageController>(); }

bool QMStageController::init() { return engine::Node::init(); }

void QMStageController::startStage() {
    m_waveIndex = 0;
    m_groupIndex = 0;
    m_groupTimer = 0.0f;
    m_bossPending = 0.0f;
    m_timeLineEnd = false;
    started_ = hasWaves();
    if (!started_) {
        // A restart without a usable wave must also drop the update that an earlier start
        // scheduled.
        unscheduleUpdate();
        engine::logError("wave spawner: the battle names no wave to spawn; not started");
        return;
    }
    scheduleUpdate();
}

bool QMStageController::hasWaves() const {
    const QMStageWaveInfo* table = QMDataManager::getInstance()->m_StageWaveInfo.get();
    if (table == nullptr) return false;
    // One usable row is enough: with waves 7 and 8 and only 8 in the table this is true, and
    // update later logs and skips 7.
    return std::any_of(m_waves.begin(), m_waves.end(), [table](int id) {
        const Wave_Info* wave = table->getWaveConfig(id);
        return wave != nullptr && !wave->groups.empty();
    });
}

// Reached from advance after the last wave as well as from outside, so an ended timeline does not
// prove that every wave was spawned.
void QMStageController::stopStage() {
    unscheduleUpdate();
    // A boss still waiting for its delay belongs to a battle that is over.
    unschedule(kBossKey);
    m_bossPending = 0.0f;
    m_timeLineEnd = true;
    started_ = false;
}

void QMStageController::pauseStage() {
    // Only the step from 0 to 1 pauses the node and only the step back to 0 resumes it. Two pauses
    // give depth 2; the first resume leaves 1 and the spawner still stands, the second lets it
    // run.
    if (++pauseDepth_ == 1) pause();
}

void QMStageController::resumeStage() {
    // A resume without a pause is ignored; a negative depth would keep the next pause from
    // reaching 1 and so from taking effect.
    if (pauseDepth_ == 0) return;
    if (--pauseDepth_ == 0) resume();
}

void QMStageController::preloadMaps() {
    const QMStageWaveInfo* table = QMDataManager::getInstance()->m_StageWaveInfo.get();
    if (table == nullptr) return;
    for (int id : m_waves) {
        const Wave_Info* wave = table->getWaveConfig(id);
        if (wave == nullptr) continue;
        // The result is dropped on purpose: the call is made to fill the map cache.
        for (const Group_Info& group : wave->groups) groupMap(group.tmxName);
    }
}

std::shared_ptr<engine::TMXMap> QMStageController::groupMap(const std::string& tmxName) {
    if (auto it = maps_.find(tmxName); it != maps_.end()) return it->second;
    std::shared_ptr<engine::TMXMap> map = engine::TMXMap::load(kGroupFolder + tmxName + ".tmx");
    // A map that cannot be read is not kept: each group naming it logs its skip.
    if (map) maps_.emplace(tmxName, map);
    return map;
}

const Wave_Info* QMStageController::currentWave() const {
    // After the last wave the index equals the number of waves, so this returns null then, and
    // currentGroup with it.
    if (m_waveIndex < 0 || m_waveIndex >= getTotalWave()) return nullptr;
    QMDataManager* data = QMDataManager::getInstance();
    return data->m_StageWaveInfo ? data->m_StageWaveInfo->getWaveConfig(m_waves[m_waveIndex]) : nullptr;
}

const Group_Info* QMStageController::currentGroup() const {
    const Wave_Info* wave = currentWave();
    if (wave == nullptr || m_groupIndex < 0 || m_groupIndex >= static_cast<int>(wave->groups.size())) return nullptr;
    return &wave->groups[m_groupIndex];
}

void QMStageController::update(float dt) {
    if (!started_ || m_bossPending != 0.0f) return;
    if (m_groupTimer > 0.0f) {
        m_groupTimer -= dt;
        // With no enemy on the field the next group comes at once.
        const bool occupied = fieldQuery_ ? fieldQuery_() : !QMGameState::getInstance()->enemies.empty();
        if (!occupied) m_groupTimer = 0.0f;
    }
    // Checked again so that a wait that has just ended spawns in the same frame: with 0.01 s left
    // and a dt of 0.016 the timer falls to -0.006 and the group comes now. One update handles at
    // most one group, so groups without a wait come on successive frames.
    if (m_groupTimer > 0.0f) return;

    const Group_Info* group = currentGroup();
    std::shared_ptr<engine::TMXMap> map;
    // A missing group or map does not return here: the null map goes on to createGroup, which
    // spawns nothing but still advances, so the timeline cannot get stuck on bad data.
    if (group == nullptr) {
        engine::logError("wave spawner: wave %d (row %d) has no group %d; skipped", m_waveIndex,
                         m_waveIndex < getTotalWave() ? m_waves[m_waveIndex] : 0, m_groupIndex);
    } else {
        map = groupMap(group->tmxName);
        if (!map) engine::logError("wave spawner: group map \"%s\" cannot be read; skipped", group->tmxName.c_str());
    }

    const engine::TMXProperty* hasBoss = map ? map->property("hasBoss") : nullptr;
    if (hasBoss != nullptr && hasBoss->asBool()) {
        // Used as a flag, not as a time; the delay itself is kBossDelay. It is set before the
        // announcement, so observers already see the boss as pending.
        m_bossPending = 1.0f;
        // The callback holds its own reference to the map, which keeps it alive through the delay.
        // It clears the flag first, so that update can go on with the group after the boss.
        scheduleOnce(
            [this, map](float) {
                m_bossPending = 0.0f;
                createGroup(map.get());
            },
            kBossDelay, kBossKey);
        bool boss = true;
        ObserverCenter::getInstance()->notify(EVENT_NEW_WAVE_START, &boss);
        return;
    }
    createGroup(map.get());
    // Once advance has run, index 0 means the wave's last group was just spawned: in a wave of
    // three groups the third moves the index from 2 to 3 and back to 0. getWaveIndex then gives
    // this wave's 1-based number.
    if (m_groupIndex == 0) {
        bool boss = false;
        ObserverCenter::getInstance()->notify(EVENT_NEW_WAVE_START, &boss);
    }
}

void QMStageController::createGroup(const engine::TMXMap* map) {
    const Group_Info* current = currentGroup();
    // Copied: the spawn events below run the scene's code.
    const Group_Info group = current ? *current : Group_Info{};
    float afterTime = 0.0f;
    if (map != nullptr) {
        spawnTiles(*map, group);
        // After a stop from inside a spawn the indices must not move on, and advance must not set
        // a new wait.
        if (!started_) return;
        if (const engine::TMXProperty* after = map->property("afterTime")) afterTime = after->asFloat();
    }
    advance(afterTime);
}

void QMStageController::spawnTiles(const engine::TMXMap& map, const Group_Info& group) {
    const engine::TMXLayer* layer = map.layer("layer");
    if (layer == nullptr) {
        engine::logError("wave spawner: group map \"%s\" has no tile layer \"layer\"", group.tmxName.c_str());
        return;
    }
    const engine::TMXProperty* hasBoss = map.property("hasBoss");
    const engine::TMXProperty* bossProp = map.property("bossId");
    // 0 stands for no boss, and then no enemy of the group is marked as one.
    const int bossId = (hasBoss != nullptr && bossProp != nullptr) ? bossProp->asInt() : 0;
    const int width = layer->width;
    const int height = layer->height;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const uint32_t gid = layer->gidAt(x, y);
            // In a tile map gid 0 is an empty cell.
            if (gid == 0) continue;
            const engine::TMXProperties* props = map.tileProperties(gid);
            if (props == nullptr) continue;
            int enemyId = 0;
            // An enemy named on the tile wins over a place number. A place is looked up in the
            // group's own table, so groups can share one map and fill its places with different
            // enemies.
            if (auto it = props->find("enemyId"); it != props->end()) {
                enemyId = it->second.asInt();
            } else if (auto place = props->find("placeId"); place != props->end()) {
                auto entry = group.places.find(place->second.asInt());
                if (entry != group.places.end()) enemyId = entry->second;
            }
            if (enemyId == 0) continue;
            CreateEnemyPayload request{};
            request.enemyId = enemyId;
            request.isBoss = bossId != 0 && enemyId == bossId;
            // The point is the middle of the tile's lower edge. Map rows count downwards while y
            // grows upwards, hence the flip: in a map 10 rows high, column 3 gives left + 140, row
            // 0 gives bottom + 360 and row 9 the bottom itself.
            request.x = Constant::ENEMY_AREA_LEFT + kTileSize * static_cast<float>(x) + kTileSize * 0.5f;
            request.y = Constant::ENEMY_AREA_BOTTOM + kTileSize * static_cast<float>(height - y - 1);
            request.result = nullptr;
            ObserverCenter::getInstance()->notify(EVENT_CREATE_ENEMY, &request);
            // The scene may have ended the battle from inside the spawn.
            if (!started_) return;
        }
    }
}

void QMStageController::advance(float afterTime) {
    const Wave_Info* wave = currentWave();
    const int groups = wave ? static_cast<int>(wave->groups.size()) : 0;
    ++m_groupIndex;
    if (m_groupIndex < groups) {
        m_groupTimer = afterTime;
        return;
    }
    m_groupIndex = 0;
    const float interval = wave ? wave->waveInterval : 0.0f;
    ++m_waveIndex;
    if (m_waveIndex < getTotalWave()) {
        // The last group's after-time adds to the interval: 5 s and 2 s make a wait of 7 s. A
        // missing wave row has no groups and no interval, so its successor follows on the next
        // update.
        m_groupTimer = interval + afterTime;
    } else {
        stopStage();
    }
}
