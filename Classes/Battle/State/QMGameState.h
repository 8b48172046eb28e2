#pragma once

#include <memory>
#include <vector>

#include "Classes/Battle/State/BattleResult.h"
#include "Classes/Battle/State/GameMode.h"
#include "Classes/Battle/State/PveKind.h"
#include "Classes/Battle/State/PvpKind.h"
#include "Classes/Battle/State/PvpOpponentData.h"
#include "Classes/Foundation/Tools/Reward.h"
#include "Classes/Proto/GameEnums.h"

class QMUnit;
class QMEnity;
class QMBaseShip;
class QMAutoAI;
class QMStageController;
class QMPvpAutoAI;

// The battle's blackboard: one process-wide record that every battle object reads and the
// battle scenes and their controllers write. The rules that move its values belong to the
// controllers; it only holds them.
//
// Lifetime of what it points to: the units, bullets, area effects, the ship, the wave spawner
// and the auto-battle nodes are nodes of the running battle scene, which owns them. The scene
// takes an object off its list in the same sweep that removes it from the field, and calls
// reset() when it exits, so a pointer read here is valid for the frame in which it is read;
// keep none across frames. The blackboard owns only the opponent record.
class QMGameState {
public:
    static constexpr float kMaxEnergy = 10.0f;

    static QMGameState* getInstance();
    // Tests only: drops the instance so the next getInstance() starts from the defaults.
    static void resetInstance();

    QMGameState(const QMGameState&) = delete;
    QMGameState& operator=(const QMGameState&) = delete;

    // Merges by (mainType, subType); awards keep the order of their first appearance.
    void addAwards(RewardMainType mainType, int subType, int count);
    // The clean-up when a battle scene exits. The battle kinds (mode, pveKind, storyType,
    // pvpKind), passNewStage and both recovery rates keep their values.
    void reset();

    // One frame of energy growth for either pool: the sum while it stays below the cap,
    // else exactly the cap.
    static float recoverEnergy(float pool, float recoverPerSecond, float dt);

    GameMode mode = GameMode::Pve;
    bool paused = false;
    // In a PvP fight both sides, told apart by their camp.
    std::vector<QMUnit*> heroes;
    std::vector<QMEnity*> bullets;
    std::vector<QMEnity*> aoes;
    std::vector<QMUnit*> enemies;
    // Main skills whose cast has begun and not yet fired.
    int mainSkillCount = 0;
    // Set when the first cast begins, cleared when mainSkillCount returns to 0.
    bool timeStop = false;
    float energy = 0.0f;
    float energyRecover = 0.0f;
    BattleResult result = BattleResult::None;
    std::vector<Reward> awards;
    bool passNewStage = false;
    PveKind pveKind = PveKind::Story;
    StoryType storyType = STORY_NORMAL;
    int chapterId = 0;
    // The stage, or the dungeon id, in play.
    int stageId = 0;
    int dungeonType = 1;
    int dungeonDifficult = 2;
    // Null in PvP.
    QMBaseShip* ship = nullptr;
    QMAutoAI* autoAI = nullptr;
    QMStageController* stageController = nullptr;
    PvpKind pvpKind = PvpKind::Arena;
    // Replacing it deletes the previous opponent.
    std::unique_ptr<PvpOpponentData> opponent;
    float opponentEnergy = 0.0f;
    float opponentEnergyRecover = 0.0f;
    QMPvpAutoAI* pvpAutoAI = nullptr;
    // Counted down to 0 by the PvP controller.
    float pvpTimeLeft = 0.0f;

private:
    QMGameState() = default;
    ~QMGameState() = default;
    friend struct std::default_delete<QMGameState>;

    static std::unique_ptr<QMGameState>& slot();
};
