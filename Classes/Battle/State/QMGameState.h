#pragma once

#include <memory>
#include <vector>

#include "Classes/Battle/Handle/QMHandle.h"
#include "Classes/Battle/State/BattleResult.h"
#include "Classes/Battle/State/QMBattleRandom.h"
#include "Classes/Battle/State/GameMode.h"
#include "Classes/Battle/State/PveKind.h"
#include "Classes/Battle/State/PvpKind.h"
#include "Classes/Battle/State/PvpOpponentData.h"
#include "Classes/Data/Reward.h"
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
// Lifetime of what it names: the units, bullets, area effects, the ship and the auto-battle
// nodes are nodes of the running battle scene, which owns them; the blackboard holds them by
// handle, so an entry whose object has been freed answers null instead of dangling. Once a
// frame, after the collision pass, the scene calls sweep(): every bullet, area effect and
// enemy marked destroyed leaves the field and its list; heroes and the ship stay to the end.
// reset() when the scene exits forgets them all.
// The wave spawner (stageController) is the PvE scene's own node, valid while that scene
// runs. The blackboard owns only the opponent record.
//
// Game randomness of a battle is drawn from `random`; seed it for a replayable fight.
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

    // The live objects of a list, in list order (entries already freed are skipped).
    template <class T>
    static std::vector<T*> live(const std::vector<QMHandle<T>>& list) {
        std::vector<T*> objects;
        objects.reserve(list.size());
        for (const QMHandle<T>& entry : list)
            if (T* object = entry.get()) objects.push_back(object);
        return objects;
    }
    // Calls fn for each live object of a list, in list order, without building a list.
    template <class T, class Fn>
    static void forEachLive(const std::vector<QMHandle<T>>& list, Fn&& fn) {
        for (const QMHandle<T>& entry : list)
            if (T* object = entry.get()) fn(object);
    }
    std::vector<QMUnit*> liveHeroes() const;
    std::vector<QMUnit*> liveEnemies() const;
    // The ship, or null (none in PvP, or already freed).
    QMBaseShip* getShip() const;

    // The one sweep, for both fields: takes every bullet, area effect and enemy marked
    // destroyed off the field (out of its parent) and, with every entry already freed, out
    // of its list, in that order of lists. Heroes and the ship are never swept: a fallen
    // hero stays listed and on the field, in PvE as in PvP (where the time-out result sums
    // every hero's maximum HP). Returns how many entries left.
    size_t sweep();
    // Takes one object out of every list (for a scene that removes it by other means).
    void forget(const QMEnity* entity);

    GameMode mode = GameMode::Pve;
    bool paused = false;
    // In a PvP fight both sides, told apart by their camp.
    std::vector<QMHandle<QMUnit>> heroes;
    std::vector<QMHandle<QMEnity>> bullets;
    std::vector<QMHandle<QMEnity>> aoes;
    std::vector<QMHandle<QMUnit>> enemies;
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
    // Empty in PvP.
    QMHandle<QMBaseShip> ship;
    QMHandle<QMAutoAI> autoAI;
    QMStageController* stageController = nullptr;
    PvpKind pvpKind = PvpKind::Arena;
    // Replacing it deletes the previous opponent.
    std::unique_ptr<PvpOpponentData> opponent;
    float opponentEnergy = 0.0f;
    float opponentEnergyRecover = 0.0f;
    QMHandle<QMPvpAutoAI> pvpAutoAI;
    QMBattleRandom random;
    // Counted down to 0 by the PvP controller.
    float pvpTimeLeft = 0.0f;

private:
    QMGameState() = default;
    ~QMGameState() = default;
    friend struct std::default_delete<QMGameState>;

    static std::unique_ptr<QMGameState>& slot();
};
