/*
 * Drives the PvP controller frame by frame without a scene of its own, and checks how it moves
 * through its phases, runs the fight clock and both energies, and picks a winner. The tests put
 * stat-only heroes into the shared QMGameState, send the start event or a server reply through the
 * ObserverCenter, and step the controller in sixtieths of a second. A pushed event or an accepted
 * reply takes effect on the next update, so a step must follow before the phase is read. Results
 * are read back from the same QMGameState and from the recorded hook calls.
 */
#include "Classes/BattleScene/BattleUiFixture.h"

#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/BattleScene/Pvp/PvpPhase.h"
#include "Classes/BattleScene/Pvp/QMPvpBattleHooks.h"
#include "Classes/BattleScene/Pvp/QMPvpController.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Net/Transport/QMHttpResponse.h"

#include "message.pb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// Keeps the hook names in call order, so one comparison at the end of a full fight catches a hook
// that is missing, repeated or out of order.
class RecordingHooks : public QMPvpBattleHooks {
public:
    void onEnterPvp() override { calls.push_back("enter"); }
    void onToBattle() override { calls.push_back("toBattle"); }
    void onOpponentEnter() override { calls.push_back("opponentEnter"); }
    void onBattleStart() override { calls.push_back("battleStart"); }
    void onGetBattleResult() override { calls.push_back("result"); }
    void onGameEnd() override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

// A hero with only a stat block: its camp, maximum and current HP.
class StatHero : public QMUnit {
public:
    // A hero below 1 HP counts as dead, the same way for 0 and 0.5, while one with exactly 1 HP is
    // alive. The case with an opponent at 1 HP rests on this limit.
    StatHero(UnitCamp camp, float maxHp, float curHp) {
        m_state = QMUnitState::create();
        m_state->SetBaseValue(StateType::Hp, maxHp);
        m_state->setCurHp(curHp);
        setCamp(camp);
        setDead(curHp < 1.0f);
    }
};

class QMPvpControllerTest : public battletest::BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        QMDataManager::getInstance()->m_GameConfig->load();
        givePlayer(5);
        QMGameState::getInstance()->opponent = std::make_unique<PvpOpponentData>();
        // The opponent's level differs from the player's 5 so that the two energy rates differ and
        // a mix-up of the sides would show.
        QMGameState::getInstance()->opponent->level = 30;
        controller = QMPvpController::create(&hooks);
        scene->addChild(controller);
    }

    // The unit is kept in units as well, so clearing the heroes list between cases does not free
    // it while the fixture lives.
    void hero(UnitCamp camp, float maxHp, float curHp) {
        units.push_back(engine::RefPtr<QMUnit>::adopt(new StatHero(camp, maxHp, curHp)));
        QMGameState::getInstance()->heroes.push_back(units.back().get());
    }
    // Adding 0.5 before the cast rounds to the nearest whole frame. Without it a float product
    // just under a whole number would lose a frame: 2.3 s must give 138 steps, not 137.
    void step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) controller->update(1.0f / 60.0f);
    }
    // Passing a null body is allowed and stands for a reply that carries no data.
    void startReply(int code, std::unique_ptr<pb::OnReqStartPvpData> body) {
        QMHttpResponse response;
        response.responseId = pb::OnReqStartPvp;
        response.rstCode = code;
        response.data = std::move(body);
        ObserverCenter::getInstance()->notifyServer(pb::OnReqStartPvp, response);
    }

    RecordingHooks hooks;
    QMPvpController* controller = nullptr;
    std::vector<engine::RefPtr<QMUnit>> units;
};

TEST_F(QMPvpControllerTest, EliminationAndTimeOutDecideTheResult) {
    struct Hero {
        UnitCamp camp;
        float maxHp;
        float curHp;
    };
    struct Case {
        const char* name;
        std::vector<Hero> heroes;
        bool eliminated;
        BattleResult result; // by elimination, else by the time-out rule
    };
    const UnitCamp P = UnitCamp::Player;
    const UnitCamp O = UnitCamp::Opponent;
    // A side with no living hero is out, and when both are out the player loses. With both
    // standing, each side's summed current HP is divided by its summed maximum, and a tie goes to
    // the player. In the dead-hero row the player has 60 of 200, so 0.3 loses to 0.5; leaving out
    // the dead hero would give 0.6 and a win.
    const Case cases[] = {
        {"both sides fall in one frame", {{P, 100, 0}, {O, 100, 0}}, true, BattleResult::Lose},
        {"no heroes at all", {}, true, BattleResult::Lose},
        {"the opponent brought no hero", {{P, 100, 100}}, true, BattleResult::Win},
        {"the opponent's last hero falls", {{P, 100, 10}, {O, 100, 0}, {O, 100, 0}}, true, BattleResult::Win},
        {"the player's last hero falls", {{P, 100, 0}, {O, 100, 1}}, true, BattleResult::Lose},
        {"equal shares: the player wins", {{P, 200, 100}, {O, 100, 50}}, false, BattleResult::Win},
        // Sums, not an average of shares: 150/300 against 100/200 + ... the dead count at 0.
        {"dead heroes count in the sums", {{P, 100, 0}, {P, 100, 60}, {O, 100, 50}}, false, BattleResult::Lose},
        {"higher opponent share", {{P, 100, 49}, {O, 100, 50}}, false, BattleResult::Lose},
        {"higher player share", {{P, 1000, 510}, {O, 100, 50}}, false, BattleResult::Win},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMGameState* state = QMGameState::getInstance();
        state->heroes.clear();
        // Reset for each case, because the time-out rows check that the elimination test leaves
        // the result at None.
        state->result = BattleResult::None;
        for (const Hero& h : c.heroes) hero(h.camp, h.maxHp, h.curHp);
        EXPECT_EQ(controller->checkGameResult(), c.eliminated);
        if (!c.eliminated) {
            EXPECT_EQ(state->result, BattleResult::None);
            controller->getPvpOverTimeResult();
        }
        EXPECT_EQ(state->result, c.result);
    }
}

TEST_F(QMPvpControllerTest, PhasesRunTheClockAndBothEnergiesAtTheirOwnRates) {
    QMGameState* state = QMGameState::getInstance();
    hero(UnitCamp::Player, 100, 100);
    hero(UnitCamp::Opponent, 100, 100);
    EXPECT_EQ(controller->getCurStateId(), PVP_PREPARE);
    // The preparation phase has no time limit: a second of updates without a start event changes
    // nothing.
    step(1.0f);
    EXPECT_EQ(controller->getCurStateId(), PVP_PREPARE);

    controller->pushEvent(QMPvpController::kStartEvent);
    step(1.0f / 60.0f);
    EXPECT_EQ(controller->getCurStateId(), PVP_TO_BATTLE);
    EXPECT_FLOAT_EQ(state->pvpTimeLeft, 90.0f);
    // 136 frames after the first one makes 137, one short of the 138 in 2.3 s, so the phase must
    // still hold. The next three frames cross the limit with room for rounding.
    step(2.3f - 2.0f / 60.0f);
    EXPECT_EQ(controller->getCurStateId(), PVP_TO_BATTLE);
    step(3.0f / 60.0f);
    EXPECT_EQ(controller->getCurStateId(), PVP_OPPONENT_ENTER);
    EXPECT_LT(state->energy, 0.05f); // nothing grew while the player's team came in

    const QMGameConfig& config = *QMDataManager::getInstance()->m_GameConfig;
    EXPECT_FLOAT_EQ(state->energyRecover, QMUpgradeFunc::calEnergyRecover(config, 5));
    EXPECT_FLOAT_EQ(state->opponentEnergyRecover, QMUpgradeFunc::calEnergyRecover(config, 30));
    EXPECT_NE(state->energyRecover, state->opponentEnergyRecover);
    // Both energies already grow while the opponent's team comes in, before the battle phase
    // begins.
    step(1.0f);
    EXPECT_NEAR(state->energy, 1.0f * state->energyRecover, 0.05f);
    EXPECT_NEAR(state->opponentEnergy, 1.0f * state->opponentEnergyRecover, 0.05f);
    step(0.5f + 2.0f / 60.0f);
    ASSERT_EQ(controller->getCurStateId(), PVP_BATTLE);

    // A time stop holds both energies but not the clock.
    const float energy = state->energy;
    const float opponentEnergy = state->opponentEnergy;
    const float clock = state->pvpTimeLeft;
    state->timeStop = true;
    step(2.0f);
    state->timeStop = false;
    EXPECT_FLOAT_EQ(state->energy, energy);
    EXPECT_FLOAT_EQ(state->opponentEnergy, opponentEnergy);
    EXPECT_NEAR(state->pvpTimeLeft, clock - 2.0f, 0.01f);
    // A full minute takes both energies to their cap of 10, where they stop.
    step(60.0f);
    EXPECT_FLOAT_EQ(state->energy, 10.0f);
    EXPECT_FLOAT_EQ(state->opponentEnergy, 10.0f);

    // Nobody falls: the clock runs out and the untouched sides tie, which the player takes.
    int frames = 0; // the clock has run 62 s of its 90
    // The bound of 3600 frames ends the loop if the phase gets stuck, so the test fails instead of
    // hanging. The expected 28 s also shows that the clock did not run during the two entrance
    // phases.
    while (controller->getCurStateId() == PVP_BATTLE && frames < 60 * 60) {
        step(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 90.0f - 62.0f, 0.1f);
    EXPECT_EQ(controller->getCurStateId(), PVP_RESULT);
    EXPECT_FLOAT_EQ(state->pvpTimeLeft, 0.0f);
    EXPECT_EQ(state->result, BattleResult::Win);
    // The result phase lasts between 1.4 and 1.6 s before the end phase follows.
    step(1.4f);
    EXPECT_EQ(controller->getCurStateId(), PVP_RESULT);
    step(0.2f);
    EXPECT_EQ(controller->getCurStateId(), PVP_END);
    // Five more seconds in the end phase must add no further hook calls.
    step(5.0f);
    EXPECT_EQ(hooks.calls,
              (std::vector<std::string>{"enter", "toBattle", "opponentEnter", "battleStart", "result", "end"}));
}

TEST_F(QMPvpControllerTest, AZeroFightTimeEndsTheFirstBattleFrameUnlessASideIsAlreadyOut) {
    QMGameState* state = QMGameState::getInstance();
    hero(UnitCamp::Player, 100, 40);
    hero(UnitCamp::Opponent, 100, 50);
    controller->pushEvent(QMPvpController::kStartEvent);
    step(2.3f + 2.0f / 60.0f);
    ASSERT_EQ(controller->getCurStateId(), PVP_OPPONENT_ENTER);
    state->pvpTimeLeft = 0.0f; // as a "PvpContinueTime" of 0 leaves it
    // 91 frames cover the 1.5 s entrance of the opponent and land on the battle phase before its
    // first check of the clock, which the single step below then makes.
    step(1.5f + 1.0f / 60.0f);
    ASSERT_EQ(controller->getCurStateId(), PVP_BATTLE);
    step(1.0f / 60.0f);
    EXPECT_EQ(controller->getCurStateId(), PVP_RESULT);
    EXPECT_EQ(state->result, BattleResult::Lose); // by HP share, 0.4 against 0.5
}

TEST_F(QMPvpControllerTest, TheStartReplyBuildsTheOpponentsTeamAndStartsTheFight) {
    QMGameState* state = QMGameState::getInstance();
    // Neither reply may start the fight: the first has a body but an error code, the second has
    // code 0 but no body.
    startReply(1001, std::make_unique<pb::OnReqStartPvpData>()); // refused: the fight waits
    startReply(0, nullptr); // no body: the same
    step(1.0f);
    EXPECT_EQ(controller->getCurStateId(), PVP_PREPARE);

    auto body = std::make_unique<pb::OnReqStartPvpData>();
    // The map key is the hero's place, from 1 to 6. The equipment is named by uid here, and its
    // record travels in the body's separate equips map.
    pb::PBHero& first = (*body->mutable_teamheros())[1];
    first.set_heroid(10001);
    first.set_level(20);
    first.set_star(1);
    (*first.mutable_equips())[1] = "e1";
    (*body->mutable_teamheros())[3].set_heroid(0); // an empty slot
    pb::PBHero& sixth = (*body->mutable_teamheros())[6];
    sixth.set_heroid(10002);
    sixth.set_level(7);
    sixth.set_star(2);
    pb::PBEquip& equip = (*body->mutable_equips())["e1"];
    equip.set_uid("e1");
    startReply(0, std::move(body));

    ASSERT_NE(state->opponent->getHeroValue(1), nullptr);
    EXPECT_EQ(state->opponent->getHeroValue(3), nullptr);
    ASSERT_NE(state->opponent->getHeroValue(6), nullptr);
    // Of the three records sent, the one with hero id 0 is left out, so places 1 and 6 remain.
    EXPECT_EQ(state->opponent->heroes.size(), 2u);
    step(1.0f / 60.0f);
    EXPECT_EQ(controller->getCurStateId(), PVP_TO_BATTLE);
}

} // namespace
