// Arena and tower fights against the dev server, the whole way: from the
// arena lobby's challenge (or the tower screen's start) through the scene's
// phases on auto battle at the fixed step to the submitted result and its
// dialog. Each road is played twice from the same seed, and the two fights
// must record the same frames.

#include "tests/e2e/transport/GameRoadStack.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/BattleScene/Dialogs/QMAreneEndDialog.h"
#include "Classes/BattleScene/Dialogs/QMGameEndDialog.h"
#include "Classes/BattleScene/Hud/QMPvpUILayer.h"
#include "Classes/BattleScene/Pvp/PvpPhase.h"
#include "Classes/BattleScene/Pvp/QMPvpBattleMenu.h"
#include "Classes/BattleScene/Pvp/QMPvpController.h"
#include "Classes/BattleScene/Pvp/QMPvpScene.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/BattleScene/Pvp/QMPvpPrepareMenu.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PvpNetData.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Screens/Arena/QMPvpListMenu.h"
#include "Classes/Screens/Arena/QMPvpListNode.h"
#include "Classes/Screens/Tower/QMTowerMenu.h"
#include "engine/app/Director.h"
#include "engine/base/TaskQueue.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

#include "message.pb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;
using namespace std::chrono_literals;

constexpr long kSeed = 20261227;
// A 90 s fight with its entrances and result phase fits well within this.
constexpr unsigned kMaxFightFrames = 60 * 120;

// What one fight recorded: every tenth frame of the fight the clock, both
// energies and every hero's camp, place, HP and position; then the result.
struct FightRecord {
    std::vector<std::string> frames;
    BattleResult result = BattleResult::None;
    unsigned length = 0;
};

class PvpBattleRoadTest : public transporttest::GameRoadStack {
protected:
    void SetUp() override {
        GameRoadStack::SetUp();
        QMUserSetting::getInstance()->setPvpAutoBattle(true);
    }

    QMPvpScene* battle() { return running<QMPvpScene>(); }
    int phase() { return battle() ? battle()->getController()->getCurStateId() : -1; }

    // From the open preparation menu to the End phase, from the seed, at the
    // fixed step; replies are waited for between frames.
    FightRecord fight() {
        FightRecord record;
        QMGameState::getInstance()->random.seed(kSeed);
        battle()->getHud()->getPrepareMenu()->onBtnStartCallback();
        // Frames count from the start of the fight: the start reply takes its own time.
        unsigned fought = 0;
        for (unsigned frame = 0; frame < kMaxFightFrames && phase() != PVP_END; ++frame) {
            director()->getTaskQueue()->waitForTasks(0ms);
            director()->stepFrames(1);
            if (phase() < PVP_TO_BATTLE || fought++ % 10 != 0) continue;
            const QMGameState* state = QMGameState::getInstance();
            char line[96];
            std::snprintf(line, sizeof line, "t %.3f e %.3f/%.3f", state->pvpTimeLeft, state->energy,
                          state->opponentEnergy);
            std::string text = line;
            for (const QMUnit* unit : QMGameState::getInstance()->liveHeroes()) {
                const auto* hero = dynamic_cast<const QMBaseHero*>(unit);
                const QMUnitState* stats = unit->getState();
                std::snprintf(line, sizeof line, " | %d:%d hp %.2f at %.2f,%.2f", static_cast<int>(unit->getCamp()),
                              hero ? hero->getSlot() : -1, stats ? stats->getCurHp() : 0.0f, unit->getPositionX(),
                              unit->getPositionY());
                text += line;
            }
            record.frames.push_back(text);
            ++record.length;
        }
        record.result = QMGameState::getInstance()->result;
        return record;
    }

    // The rows the lobby's table shows.
    static void rowsIn(engine::Node* root, std::vector<QMPvpListNode*>& rows) {
        if (auto* row = dynamic_cast<QMPvpListNode*>(root)) rows.push_back(row);
        for (engine::Node* child : root->getChildren()) rowsIn(child, rows);
    }

    // The lobby, a challenge of `userId` (when 0, a row shown above the
    // player's own), the scene and its preparation; answers the opponent's id.
    int challenge(int userId) {
        QMUIManager::getInstance()->EnterPvp();
        const bool listed = runUntil(
            [&] { return running<QMPvpListMenu>() != nullptr && !PvpNetData::getInstance()->m_PvpList.empty(); });
        EXPECT_TRUE(listed);
        if (!listed) return 0;
        director()->stepFrames(2); // the table shows its rows
        const int ownRank = PlayerNetData::getInstance()->m_BaseInfo->pvprank();
        std::vector<QMPvpListNode*> rows;
        rowsIn(running<QMPvpListMenu>(), rows);
        QMPvpListNode* chosen = nullptr;
        for (QMPvpListNode* row : rows) {
            const pb::PBPvpUserBaseInfo* entry = PvpNetData::getInstance()->getPvpListUserInfo(row->getUserId());
            if (entry == nullptr) continue;
            if (userId != 0 ? row->getUserId() == userId : entry->rank() < ownRank) chosen = row;
        }
        EXPECT_NE(chosen, nullptr) << "no row to challenge among " << rows.size();
        if (chosen == nullptr) return 0;
        // The row goes with the list when the battle scene replaces it.
        const int chosenId = chosen->getUserId();
        chosen->onBtnChallengeClick(nullptr);
        const bool prepared = runUntil([&] { return battle() && battle()->getHud()->getPrepareMenu()->isOpen(); });
        EXPECT_TRUE(prepared);
        return prepared ? chosenId : 0;
    }

    // The tower screen's start, the scene and its preparation.
    bool climb() {
        QMUIManager::getInstance()->EnterTower();
        if (!runUntil([&] { return running<QMTowerMenu>() != nullptr; })) return false;
        running<QMTowerMenu>()->onClickBtnBattle(nullptr);
        return runUntil([&] { return battle() && battle()->getHud()->getPrepareMenu()->isOpen(); });
    }
};

TEST_F(PvpBattleRoadTest, AnArenaChallengeEndsInTheRankDialogAndReplaysFromItsSeed) {
    std::vector<FightRecord> fights;
    int opponent = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        opponent = challenge(opponent);
        ASSERT_NE(opponent, 0);
        const int rankBefore = PlayerNetData::getInstance()->m_BaseInfo->pvprank();
        fights.push_back(fight());
        ASSERT_EQ(phase(), PVP_END) << "the fight did not end";
        EXPECT_TRUE(battle()->getHud()->getBattleMenu()->isOpen());
        ASSERT_TRUE(runUntil([&] {
            return battle()->getHud()->getAreneEndDialog() && battle()->getHud()->getAreneEndDialog()->isOpen();
        }));

        const bool win = fights.back().result == BattleResult::Win;
        auto submitted = lastSeen<pb::ReqSubmitPvpResultData>(pb::ReqSubmitPvpResult);
        ASSERT_TRUE(submitted.has_value());
        EXPECT_EQ(submitted->targetuserid(), opponent);
        EXPECT_EQ(submitted->iswin(), win);
        QMAreneEndDialog* dialog = battle()->getHud()->getAreneEndDialog();
        EXPECT_EQ(dialog->isWin(), win);
        ASSERT_TRUE(runUntil([&] { return dialog->getButton()->isTouchEnabled(); }));
        // Honour, and gold on a win: shown by the dialog, not kept as battle awards.
        EXPECT_EQ(dialog->getAwardIcons().size(), win ? 2u : 1u);
        EXPECT_TRUE(QMGameState::getInstance()->awards.empty());
        const int rankAfter = PlayerNetData::getInstance()->m_BaseInfo->pvprank();
        if (win) {
            EXPECT_LE(rankAfter, rankBefore);
        }
        std::printf("arena: run %d %s against %d after %u recorded frames, rank %d -> %d\n", run, win ? "won" : "lost",
                    opponent, fights.back().length, rankBefore, rankAfter);

        dialog->onButton();
        ASSERT_TRUE(runUntil([&] { return running<QMPvpListMenu>() != nullptr; }));
    }
    EXPECT_EQ(seen(pb::ReqStartPvp), 2);
    EXPECT_EQ(seen(pb::ReqSubmitPvpResult), 2);
    EXPECT_EQ(fights[0].result, fights[1].result);
    EXPECT_EQ(fights[0].length, fights[1].length);
    EXPECT_EQ(fights[0].frames, fights[1].frames);
}

TEST_F(PvpBattleRoadTest, ATowerFloorEndsInItsResultAndReplaysFromItsSeed) {
    std::vector<FightRecord> fights;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(climb());
        EXPECT_EQ(QMGameState::getInstance()->pvpKind, PvpKind::Tower);
        fights.push_back(fight());
        ASSERT_EQ(phase(), PVP_END) << "the fight did not end";
        EXPECT_TRUE(battle()->getHud()->getBattleMenu()->isOpen());
        ASSERT_TRUE(runUntil([&] {
            return battle()->getHud()->getGameEndDialog() && battle()->getHud()->getGameEndDialog()->isOpen();
        }));

        const bool win = fights.back().result == BattleResult::Win;
        auto submitted = lastSeen<pb::ReqSubmitTowerResultData>(pb::ReqSubmitTowerResult);
        ASSERT_TRUE(submitted.has_value());
        EXPECT_EQ(submitted->layer(), 1);
        EXPECT_EQ(submitted->iswin(), win);
        EXPECT_EQ(battle()->getHud()->getGameEndDialog()->isWin(), win);
        // The floor's rewards are the battle's awards, and the next floor is the player's.
        EXPECT_EQ(QMGameState::getInstance()->awards.empty(), !win);
        EXPECT_EQ(PlayerNetData::getInstance()->getEventRecord(EVENT_TOWER_LAYER), win ? 2 : 1);
        std::printf("tower: run %d %s floor 1 after %u recorded frames\n", run, win ? "won" : "lost",
                    fights.back().length);

        battle()->getHud()->getGameEndDialog()->onMainButton();
        ASSERT_TRUE(runUntil([&] { return running<QMTowerMenu>() != nullptr; }));
        if (win) {
            // Back to the first floor for the replay, as the tower's reset does.
            auto reset = std::make_unique<pb::ReqResetTowerData>();
            reset->set_mode(2);
            reset->set_layer(1);
            HttpTool::getInstance()->send(pb::ReqResetTower, std::move(reset), true);
            ASSERT_TRUE(runUntil([] { return PlayerNetData::getInstance()->getEventRecord(EVENT_TOWER_LAYER) == 1; }));
        }
    }
    EXPECT_EQ(seen(pb::ReqStartTower), 2);
    EXPECT_EQ(seen(pb::ReqSubmitTowerResult), 2);
    EXPECT_EQ(fights[0].result, fights[1].result);
    EXPECT_EQ(fights[0].length, fights[1].length);
    EXPECT_EQ(fights[0].frames, fights[1].frames);
}

} // namespace
