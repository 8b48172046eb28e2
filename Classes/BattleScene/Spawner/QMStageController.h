#pragma once
// The wave spawner of a PvE battle. A battle names a list of waves (stage-wave
// rows); each wave spawns its groups one after another, and each group is a
// small tile map ("tile/group/<tmxName>.tmx") whose tiles mark where enemies
// appear. Enemies are asked of the battle scene through EVENT_CREATE_ENEMY;
// waves and bosses are announced through EVENT_NEW_WAVE_START.
//
//   auto* spawner = QMStageController::create();
//   scene->addChild(spawner);
//   spawner->setWaves(stage->waves);
//   spawner->startStage();      // when the fight begins
//   spawner->pauseStage(); ... spawner->resumeStage();
//   spawner->stopStage();       // when the result is decided
//
// Timeline: the first group spawns on the first update after startStage;
// groups of a wave follow each other at their map's "afterTime", waves at the
// wave's interval plus the last group's after-time, and every wait is cut
// short when the field holds no enemy. A boss group ("hasBoss") is announced
// at once and spawned 2 s later; meanwhile the timers stand still.
//
// Pauses nest: a main-skill time stop and the pause dialog may both hold the
// spawner, and it runs again only when both have let go. Once stopped (the
// timeline is over or the result is decided) nothing more spawns, a boss
// waiting for its delay included.
//
// Bad data spawns less, never crashes: a wave row or group map that is missing
// is logged and skipped (as a group without enemies and no after-time), a tile
// that names no enemy spawns nothing. A battle without a wave to spawn is not
// started at all: its timeline stays open. Main thread only.

#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class TMXMap;
}
struct Group_Info;
struct Wave_Info;

class QMStageController : public engine::Node {
public:
    static constexpr float kBossDelay = 2.0f;
    static constexpr float kTileSize = 40.0f;
    static constexpr const char* kGroupFolder = "tile/group/";
    static constexpr const char* kBossKey = "create";

    static QMStageController* create();
    bool init() override;

    void startStage();
    void stopStage();
    void pauseStage();
    void resumeStage();
    void setWaves(const std::vector<int>& waves) { m_waves = waves; }
    // Whether one of the waves has a row with a group to spawn. Without one,
    // startStage refuses: a timeline that ends at once would be a victory
    // nobody fought for.
    bool hasWaves() const;
    // Reads the group maps of the waves now (the battle's loading), so that no
    // spawn reads a file; a map read later is kept as well.
    void preloadMaps();
    // Whether enemies stand on the field; by default the battle state's enemy
    // list is not empty. Tests stand in for the field with their own.
    void setFieldQuery(std::function<bool()> query) { fieldQuery_ = std::move(query); }

    // After a wave has spawned completely, the 1-based number of that wave.
    int getWaveIndex() const { return m_waveIndex; }
    int getTotalWave() const { return static_cast<int>(m_waves.size()); }
    bool isTimeLineEnd() const { return m_timeLineEnd; }
    bool isBossPending() const { return m_bossPending != 0.0f; }
    bool isStagePaused() const { return pauseDepth_ > 0; }
    float getGroupTimer() const { return m_groupTimer; }

    // Spawns one group from its loaded map and moves the indices on.
    void createGroup(const engine::TMXMap* map);

    void update(float dt) override;

private:
    const Wave_Info* currentWave() const;
    const Group_Info* currentGroup() const;
    void spawnTiles(const engine::TMXMap& map, const Group_Info& group);
    void advance(float afterTime);
    // The parsed group map, read on first use; null (logged) when unreadable.
    std::shared_ptr<engine::TMXMap> groupMap(const std::string& tmxName);

    std::vector<int> m_waves;
    int m_waveIndex = 0;
    int m_groupIndex = 0;
    bool m_timeLineEnd = false;
    float m_groupTimer = 0.0f;
    float m_bossPending = 0.0f;
    int pauseDepth_ = 0;
    std::function<bool()> fieldQuery_;
    bool started_ = false;
    std::unordered_map<std::string, std::shared_ptr<engine::TMXMap>> maps_;
};
