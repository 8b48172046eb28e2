/*
 * Plays whole PvP fights in the real scene, from the team menu to the submitted result, for both
 * the arena and the tower. Each test builds a scene with arena() or tower(), starts the fight with
 * a faked server reply or the menu's start button, and steps the director until a wanted phase is
 * reached. Outgoing requests land in a recording backend and are read back with lastSent(), while
 * replies are handed to the ObserverCenter as if they had arrived. QMGameState holds the heroes,
 * the result, the clock and the opponent, and a scene's exit clears the battle state, so tests
 * that play several fights set their values again for each.
 */
#include "Classes/BattleScene/BattleUiFixture.h"

#include "Classes/Battle/AI/QMPvpAutoAI.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/BattleScene/Dialogs/QMAreneEndDialog.h"
#include "Classes/BattleScene/Dialogs/QMGameEndDialog.h"
#include "Classes/BattleScene/Hud/QMPvpUILayer.h"
#include "Classes/BattleScene/Pvp/PvpPhase.h"
#include "Classes/BattleScene/Pvp/QMPvpBattleMenu.h"
#include "Classes/BattleScene/Pvp/QMPvpController.h"
#include "Classes/BattleScene/Pvp/QMPvpPrepareMenu.h"
#include "Classes/BattleScene/Pvp/QMPvpScene.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Net/Transport/TransportTestKit.h"
#include "engine/app/Scheduler.h"
#include "engine/scene/LayerColor.h"

#include "message.pb.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;

constexpr int A = 10001, B = 10002, C = 10003;
constexpr int kOpponentId = 7702;

class QMPvpSceneTest : public battletest::BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        // The recorders are put in place before any scene exists, so each request of a fight is
        // captured.
        HttpTool::getInstance()->setBackend(&backend);
        HttpTool::getInstance()->setUi(&ui);
        ASSERT_TRUE(HttpTool::getInstance()->setServerAddr("127.0.0.1", 9200));
        QMDataManager::getInstance()->preLoad();
        PlayerNetData* player = PlayerNetData::getInstance();
        givePlayer(5, "挑战者"); // three heroes allowed: the start asks nothing
        for (int id : {A, B, C}) {
            pb::PBHero hero;
            hero.set_heroid(id);
            hero.set_level(5);
            hero.set_star(1);
            player->addHero(hero);
        }
        // Slot 2 empty, slot 4 a hero the player no longer owns.
        pb::PBTeam team;
        team.set_teamtype(TEAM_PVP);
        team.set_teamidx(1);
        // Slots 1, 3 and 5 hold owned heroes. The empty slots and the unknown id 19999 must
        // produce no unit, so three heroes take the field.
        const int slots[] = {A, 0, B, 19999, C, 0};
        for (int key = 1; key <= 6; ++key) (*team.mutable_slots())[key] = slots[key - 1];
        player->m_PvpTeams[1] = team;
    }
    void TearDown() override {
        // HttpTool holds the addresses of backend and ui, which are members of this fixture. The
        // singleton must be dropped here, before they are destroyed.
        HttpTool::resetInstance();
        BattleUiFixture::TearDown();
    }

    QMPvpScene* arena() {
        pb::PBPvpUserBaseInfo opponent;
        opponent.set_userid(kOpponentId);
        opponent.set_nickname("守擂者");
        opponent.set_level(30);
        opponent.set_pvpce(4321);
        QMPvpScene* fight = QMPvpScene::createScene();
        // The opponent is set before the scene is entered. The record is a local that ends with
        // this function, so the scene must not lean on it afterwards.
        fight->setArena(&opponent);
        director->replaceScene(fight);
        director->stepFrames(1);
        return fight;
    }
    // Builds a floor with heroes in places 1 and 2, whose level is the floor number. The map
    // handed to the scene holds bare pointers, so the values themselves move into floorHeroes to
    // outlive this function.
    QMPvpScene* tower(int floor) {
        std::map<int, pb::PBHeroValue*> team;
        for (int slot : {1, 2}) {
            auto value = std::make_unique<pb::PBHeroValue>();
            value->set_heroid(slot == 1 ? A : B);
            value->set_level(floor);
            value->set_star(1);
            value->add_skilllevel(1);
            value->set_hp(500);
            value->set_atk(50);
            team[slot] = value.get();
            floorHeroes.push_back(std::move(value));
        }
        QMPvpScene* fight = QMPvpScene::createScene();
        fight->setTower(floor, team);
        // The new scene is entered on the following frame, so the step has to come before anything
        // is read from it.
        director->replaceScene(fight);
        director->stepFrames(1);
        return fight;
    }
    // The start reply's opponent team: slot -> hero id (0: an empty record).
    void startReply(const std::map<int, int>& heroes) {
        auto body = std::make_unique<pb::OnReqStartPvpData>();
        for (auto [slot, id] : heroes) {
            pb::PBHero& hero = (*body->mutable_teamheros())[slot];
            hero.set_heroid(id);
            hero.set_level(6);
            hero.set_star(1);
        }
        reply(pb::OnReqStartPvp, 0, std::move(body));
    }
    // Delivers a reply straight to the observers of its id. A non-zero code stands for a refusal,
    // and a null body for a reply without data.
    void reply(int responseId, int code, std::unique_ptr<google::protobuf::Message> body) {
        QMHttpResponse response;
        response.responseId = responseId;
        response.rstCode = code;
        response.data = std::move(body);
        ObserverCenter::getInstance()->notifyServer(responseId, response);
    }
    int phase(QMPvpScene* fight) { return fight->getController()->getCurStateId(); }
    // Relies on the phase ids rising in the order of play. The limit of 600 frames is far below
    // the 90 s of a full fight, so a test that wants the end phase must have one side fall early.
    // The final check also fails if the wanted phase was passed over.
    void stepUntil(QMPvpScene* fight, int wanted) {
        for (int i = 0; i < 60 * 10 && phase(fight) < wanted; ++i) director->stepFrames(1);
        ASSERT_EQ(phase(fight), wanted);
    }
    // Goes through the posts in sending order and keeps the last one with the given id, skipping
    // those that do not parse. An empty optional means that no such request was sent, which the
    // tower test uses to show that the server was not asked.
    template <class T>
    std::optional<T> lastSent(int requestId) {
        std::optional<T> last;
        for (size_t i = 0; i < backend.posts.size(); ++i) {
            auto envelope = backend.envelope(i);
            if (!envelope || envelope->requstid() != requestId) continue;
            last.emplace();
            envelope->data().UnpackTo(&*last);
        }
        return last;
    }
    // Fallen heroes are still in this list, so its size tells who was fielded and not who is
    // alive.
    static std::vector<QMBaseHero*> side(UnitCamp camp) {
        std::vector<QMBaseHero*> out;
        for (QMUnit* unit : QMGameState::getInstance()->liveHeroes()) {
            if (unit->getCamp() == camp) out.push_back(dynamic_cast<QMBaseHero*>(unit));
        }
        return out;
    }

    transporttest::RecordingBackend backend;
    transporttest::RecordingUi ui;
    // Owns the tower heroes whose addresses the scene was given, for as long as the test runs.
    std::vector<std::unique_ptr<pb::PBHeroValue>> floorHeroes;
};

TEST_F(QMPvpSceneTest, TheArenaStartBringsBothTeamsOntoTheirSidesAndTheAutoBattleFollowsTheSetting) {
    for (bool playerAuto : {false, true}) {
        SCOPED_TRACE(playerAuto);
        // Set before the fight is built, since the automatic battle takes the player's choice from
        // it.
        QMUserSetting::getInstance()->setPvpAutoBattle(playerAuto);
        QMPvpScene* fight = arena();
        EXPECT_EQ(QMGameState::getInstance()->mode, GameMode::Pvp);
        EXPECT_TRUE(fight->getHud()->getPrepareMenu()->isOpen());
        // Watching starts only after the scene has been entered, so sounds from opening it are not
        // counted.
        watch(EVENT_PLAY_SOUND);
        startReply({{1, B}, {2, 0}, {3, C}});
        stepUntil(fight, PVP_OPPONENT_ENTER);

        // The player's owned heroes of the arena team, by their places.
        std::vector<QMBaseHero*> own = side(UnitCamp::Player);
        ASSERT_EQ(own.size(), 3u);
        // Team slots count from 1 and field places from 0, so slots 1, 3 and 5 become 0, 2 and 4.
        // The gaps stay open instead of closing up.
        const int ownSlots[] = {0, 2, 4};
        for (size_t i = 0; i < own.size(); ++i) {
            EXPECT_EQ(own[i]->getSlot(), ownSlots[i]);
            EXPECT_EQ(own[i]->getPosition(), VornTools::getPVPHeroGridPos(ownSlots[i], 1));
        }
        // Exactly one sound event has been raised since the reply, although several heroes came
        // in.
        EXPECT_EQ(raised, std::vector<int>{EVENT_PLAY_SOUND});
        // The opponent's non-empty records, mirrored on the right.
        std::vector<QMBaseHero*> other = side(UnitCamp::Opponent);
        ASSERT_EQ(other.size(), 2u);
        // Records 1 and 3 of the reply become places 0 and 2; record 2 has hero id 0 and is left
        // out.
        const int otherSlots[] = {0, 2};
        for (size_t i = 0; i < other.size(); ++i) {
            EXPECT_EQ(other[i]->getSlot(), otherSlots[i]);
            EXPECT_EQ(other[i]->getPosition(), VornTools::getPVPHeroGridPos(otherSlots[i], 4));
            EXPECT_TRUE(other[i]->isFlipped());
        }

        stepUntil(fight, PVP_BATTLE);
        for (QMUnit* unit : QMGameState::getInstance()->liveHeroes()) EXPECT_TRUE(unit->isActive());
        QMPvpAutoAI* autoAI = QMGameState::getInstance()->pvpAutoAI.get();
        ASSERT_NE(autoAI, nullptr);
        // The automatic battle's check is scheduled with either setting. The setting shows only in
        // whether the player's side is played for him.
        EXPECT_TRUE(director->getScheduler()->isScheduled("check", autoAI));
        EXPECT_EQ(autoAI->isPlayerAuto(), playerAuto);
        EXPECT_TRUE(fight->getHud()->getBattleMenu()->isOpen());
        // Without this the second pass would watch the event while its scene opens and compare
        // against sounds left over from the first.
        ObserverCenter::getInstance()->removeObserver(this, EVENT_PLAY_SOUND);
        raised.clear();
        // Leave through a plain scene: a battle scene's exit clears the battle state.
        director->replaceScene(engine::Scene::create());
        director->stepFrames(1);
    }
}

TEST_F(QMPvpSceneTest, AnOpponentWithoutHeroesLosesWhenTheBattleBeginsAndTheWinIsSubmitted) {
    QMPvpScene* fight = arena();
    // Both records have hero id 0, so the opponent fields nobody. The player wins by elimination
    // once the battle begins, well inside the step limit.
    startReply({{1, 0}, {2, 0}});
    stepUntil(fight, PVP_END);
    EXPECT_TRUE(side(UnitCamp::Opponent).empty());
    EXPECT_EQ(QMGameState::getInstance()->result, BattleResult::Win);
    auto sent = lastSent<pb::ReqSubmitPvpResultData>(pb::ReqSubmitPvpResult);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->targetuserid(), kOpponentId);
    EXPECT_TRUE(sent->iswin());
    // The automatic battle must have stopped its check by the end phase.
    EXPECT_FALSE(director->getScheduler()->isScheduled("check", QMGameState::getInstance()->pvpAutoAI.get()));
}

TEST_F(QMPvpSceneTest, ATowerFloorStartsFromTheMenuWithoutAskingAndSubmitsItsFloor) {
    QMPvpScene* fight = tower(7);
    const PvpOpponentData* floor = QMGameState::getInstance()->opponent.get();
    ASSERT_NE(floor, nullptr);
    // The floor number serves as the opponent's id, level and displayed name.
    EXPECT_EQ(floor->id, 7);
    EXPECT_EQ(floor->level, 7);
    EXPECT_EQ(floor->name, "第7层");
    EXPECT_NE(floor->getHeroValue(1), nullptr);
    EXPECT_NE(floor->getHeroValue(2), nullptr);
    EXPECT_EQ(floor->getHeroValue(3), nullptr);

    fight->getHud()->getPrepareMenu()->onBtnStartCallback();
    director->stepFrames(1);
    // Only a lower bound is checked: the start must take effect within one frame, without waiting
    // for a reply.
    EXPECT_GE(phase(fight), PVP_TO_BATTLE);
    EXPECT_FALSE(lastSent<pb::ReqStartPvpData>(pb::ReqStartPvp).has_value());
    stepUntil(fight, PVP_BATTLE);
    EXPECT_EQ(side(UnitCamp::Opponent).size(), 2u);
    // Decided at once: the player's side falls.
    for (QMBaseHero* hero : side(UnitCamp::Player)) hero->setDead(true);
    stepUntil(fight, PVP_END);
    auto sent = lastSent<pb::ReqSubmitTowerResultData>(pb::ReqSubmitTowerResult);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->layer(), 7);
    EXPECT_FALSE(sent->iswin());
}

TEST_F(QMPvpSceneTest, ArenaRewardsGoToTheRankDialogAndTowerRewardsToTheAwards) {
    // Generic because the arena and tower replies are different message types that share the same
    // rewards field.
    auto rewards = [](auto* body) {
        for (auto [sub, count] : {std::pair{CURRENCY_HONOR, 20}, std::pair{CURRENCY_GOLD, 500}}) {
            pb::PBReward* reward = body->add_rewards();
            reward->set_maintype(REWARD_CURRENCY);
            reward->set_subtype(sub);
            reward->set_count(count);
        }
    };
    {
        SCOPED_TRACE("arena");
        QMPvpScene* fight = arena();
        // An error code and a missing body are tried separately, as either one alone must keep the
        // dialog closed.
        reply(pb::OnReqSubmitPvpResult, 2001, std::make_unique<pb::OnReqSubmitPvpResultData>());
        reply(pb::OnReqSubmitPvpResult, 0, nullptr);
        EXPECT_EQ(fight->getHud()->getAreneEndDialog(), nullptr) << "a refused or empty reply opens nothing";
        // No fight is played here, so the result is set by hand; the dialog takes win or loss from
        // it and not from the reply.
        QMGameState::getInstance()->result = BattleResult::Win;
        auto body = std::make_unique<pb::OnReqSubmitPvpResultData>();
        body->set_oldrank(120);
        body->set_newrank(80);
        rewards(body.get());
        reply(pb::OnReqSubmitPvpResult, 0, std::move(body));
        QMAreneEndDialog* dialog = fight->getHud()->getAreneEndDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isWin());
        // A smaller rank is better: going from 120 to 80 is a gain of 40.
        EXPECT_FLOAT_EQ(dialog->getRankGain(), 40.0f);
        // Arena rewards are shown by the rank dialog alone and must not also land in the shared
        // awards list.
        EXPECT_TRUE(QMGameState::getInstance()->awards.empty());
        stepSeconds(1.0f);
        // One icon per reward, counted after a second so that the dialog has had time to show
        // them.
        EXPECT_EQ(dialog->getAwardIcons().size(), 2u);
    }
    {
        SCOPED_TRACE("tower");
        QMPvpScene* fight = tower(3);
        reply(pb::OnReqSubmitTowerResult, 2001, std::make_unique<pb::OnReqSubmitTowerResultData>());
        EXPECT_EQ(fight->getHud()->getGameEndDialog(), nullptr);
        EXPECT_TRUE(QMGameState::getInstance()->awards.empty());
        QMGameState::getInstance()->result = BattleResult::Win;
        auto body = std::make_unique<pb::OnReqSubmitTowerResultData>();
        body->set_curlayer(4);
        rewards(body.get());
        reply(pb::OnReqSubmitTowerResult, 0, std::move(body));
        ASSERT_NE(fight->getHud()->getGameEndDialog(), nullptr);
        EXPECT_TRUE(fight->getHud()->getGameEndDialog()->isWin());
        EXPECT_EQ(QMGameState::getInstance()->awards,
                  (std::vector<Reward>{{REWARD_CURRENCY, CURRENCY_HONOR, 20}, {REWARD_CURRENCY, CURRENCY_GOLD, 500}}));
        // The accepted reply also stores the player's current layer, 4 after fighting floor 3.
        EXPECT_EQ(PlayerNetData::getInstance()->getEventRecord(EVENT_TOWER_LAYER), 4);
    }
}

TEST_F(QMPvpSceneTest, TheTimeStopHoldsBothSidesButTheCaster) {
    QMPvpScene* fight = arena();
    startReply({{1, B}, {2, C}});
    stepUntil(fight, PVP_BATTLE);
    std::vector<QMBaseHero*> own = side(UnitCamp::Player);
    std::vector<QMBaseHero*> other = side(UnitCamp::Opponent);
    ASSERT_GE(own.size(), 2u);
    ASSERT_EQ(other.size(), 2u);
    ObserverCenter* hub = ObserverCenter::getInstance();
    // The second hero in the opponent's team is the check that a stop spares the caster alone and
    // not the caster's whole side.
    hub->notify(EVENT_HERO_MAIN_SKILL_START, other[0]);
    EXPECT_FALSE(other[0]->isFrozen());
    EXPECT_TRUE(other[1]->isFrozen());
    for (QMBaseHero* hero : own) EXPECT_TRUE(hero->isFrozen());
    EXPECT_TRUE(fight->getDarkLayer()->isVisible());
    // The clock runs on during the stop.
    const float before = QMGameState::getInstance()->pvpTimeLeft;
    stepSeconds(1.0f);
    EXPECT_LT(QMGameState::getInstance()->pvpTimeLeft, before);
    // The skill's fire event, sent for the same caster, ends the stop: everyone is released and
    // the dark layer goes away.
    hub->notify(EVENT_HERO_MAIN_SKILL_FIRE, other[0]);
    EXPECT_FALSE(QMGameState::getInstance()->timeStop);
    for (QMBaseHero* hero : own) EXPECT_FALSE(hero->isFrozen());
    EXPECT_FALSE(other[1]->isFrozen());
    EXPECT_FALSE(fight->getDarkLayer()->isVisible());
}

TEST_F(QMPvpSceneTest, AFallenHeroStaysInItsSidesSumsAtTimeOut) {
    QMPvpScene* fight = arena();
    startReply({{1, B}, {2, C}});
    stepUntil(fight, PVP_BATTLE);
    std::vector<QMBaseHero*> own = side(UnitCamp::Player);
    std::vector<QMBaseHero*> other = side(UnitCamp::Opponent);
    ASSERT_EQ(other.size(), 2u);
    // The player's side at 60 %, the opponent's at half: one hero fallen (and gone from
    // sight), one untouched. Swept, the fallen one would leave the opponent at 100 %.
    for (QMBaseHero* hero : own) hero->getState()->setCurHp(hero->getState()->GetValue(StateType::Hp) * 0.6f);
    other[0]->getState()->setCurHp(0.0f);
    other[0]->setDead(true);
    // Destroying the unit and running two frames gives any sweep of removed units its chance, so
    // the count below shows that the fallen hero is kept.
    other[0]->destroy();
    director->stepFrames(2);
    EXPECT_EQ(side(UnitCamp::Opponent).size(), 2u);
    // Called directly instead of letting the 90 s run out. The player's 0.6 beats the opponent's
    // half only while the fallen hero's maximum HP stays in the sum.
    fight->getController()->getPvpOverTimeResult();
    EXPECT_EQ(QMGameState::getInstance()->result, BattleResult::Win);
}

} // namespace
