/*
 * Checks the arena's battle menu: the two sides' bars, names and clock at the top, and the skill
 * buttons below them, worked by touches. The menu reads the shared game state each frame, so a
 * test writes heroes, energy or time there, steps a frame and looks at what is shown. Both sides'
 * heroes share one list and are told apart by camp alone. A cast is seen as an event on the hub,
 * which the fixture counts, and as the target position left in the hero's main skill.
 */
#include "Classes/BattleScene/BattleUiFixture.h"

#include "Classes/Battle/AI/QMPvpAutoAI.h"
#include "Classes/Battle/Skill/QMLuaMainSkill.h"
#include "Classes/Battle/Unit/QMBaseHero.h"
#include "Classes/Battle/Unit/QMHeroManager.h"
#include "Classes/Battle/Unit/QMUnit.h"
#include "Classes/Battle/Unit/QMUnitState.h"
#include "Classes/BattleScene/Hud/QMGameSkillButton.h"
#include "Classes/BattleScene/Pvp/QMPvpBattleMenu.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Tools/Constant.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextBase.h"

#include "message.pb.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// A unit with only a stat block: its camp, maximum and current HP.
class StatHero : public QMUnit {
public:
    StatHero(UnitCamp camp, float maxHp, float curHp) {
        m_state = QMUnitState::create();
        m_state->SetBaseValue(StateType::Hp, maxHp);
        m_state->setCurHp(curHp);
        setCamp(camp);
        // Below one hit point the unit counts as dead, so the dead flag and the HP agree for the
        // bars.
        setDead(curHp < 1.0f);
    }
};

class QMPvpBattleMenuTest : public battletest::BattleUiFixture {
protected:
    // The two sides differ in name and level, 12 north against 30 south, so labels that were
    // swapped would be noticed.
    void SetUp() override {
        BattleUiFixture::SetUp();
        QMDataManager::getInstance()->preLoad();
        givePlayer(12, "north");
        auto opponent = std::make_unique<PvpOpponentData>();
        opponent->level = 30;
        opponent->name = "south";
        QMGameState::getInstance()->opponent = std::move(opponent);
        QMGameState::getInstance()->pvpTimeLeft = 90.0f;
    }

    // Two of the player's heroes with one of the opponent's between them in
    // the shared list: the buttons are the player's, in list order.
    void fightingHeroes() {
        PlayerNetData* player = PlayerNetData::getInstance();
        // The opponent stands in the middle on purpose: button 1 must lead to heroes[2], and a
        // menu that went by list position would pick heroes[1].
        const std::pair<int, UnitCamp> sides[] = {
            {10001, UnitCamp::Player}, {10003, UnitCamp::Opponent}, {10002, UnitCamp::Player}};
        for (auto [id, camp] : sides) {
            pb::PBHero record;
            record.set_heroid(id);
            record.set_level(5);
            record.set_star(1);
            (*record.mutable_skilllevels())[1] = 1;
            // The opponent's hero is stored with the player as well, because createHero is given
            // the hero value looked up there.
            player->addHero(record);
            QMBaseHero* hero = QMHeroManager::getInstance()->createHero(player->getHeroValue(id));
            ASSERT_NE(hero, nullptr);
            hero->setCamp(camp);
            // The vector grows with each hero, so the heights are 510, 360 and 210. The player's
            // side stands at 300, the opponent's at 980.
            hero->setPosition(engine::Vec2(camp == UnitCamp::Player ? 300 : 980, 510 - 150.0f * heroes.size()));
            hero->getMainSkill()->setCooldown(0.0f);
            scene->addChild(hero);
            heroes.push_back(hero);
            QMGameState::getInstance()->heroes.push_back(hero);
        }
        QMGameState::getInstance()->energy = 10.0f;
    }
    // adopt takes over the reference that new created, and units keeps the hero alive. The state's
    // list is given the bare pointer.
    void statHero(UnitCamp camp, float maxHp, float curHp) {
        units.push_back(engine::RefPtr<QMUnit>::adopt(new StatHero(camp, maxHp, curHp)));
        QMGameState::getInstance()->heroes.push_back(units.back().get());
    }
    // Heroes that should have buttons must be in the state's list before this is called. The two
    // frames let the menu open and read them.
    void openMenu() {
        menu = QMPvpBattleMenu::create();
        ASSERT_NE(menu, nullptr);
        scene->addChild(menu);
        menu->open();
        director->stepFrames(2);
    }
    // The middle of the button's rectangle, so a small change of its size does not make the touch
    // miss.
    engine::Vec2 buttonAt(int i) const {
        const engine::Rect r = menu->getSkillButtons()[i]->getRect();
        return engine::Vec2(r.getMidX(), r.getMidY());
    }
    void countCasts() {
        ObserverCenter::getInstance()->addObserver(this, &QMPvpBattleMenuTest::onCast, EVENT_ACTIVE_MAIN_SKILL);
    }
    void onCast(int, void*) { ++casts; }

    std::vector<QMBaseHero*> heroes;
    std::vector<engine::RefPtr<QMUnit>> units;
    QMPvpBattleMenu* menu = nullptr;
    int casts = 0;
};

// A bar is the current HP of a camp divided by its maximum HP, each summed first. With 300 lost on
// a dead hero and 100 of 100 on a living one, 100 of 400 gives 25 %. A side without heroes has a
// sum of 0 and is shown full instead of dividing by it.
TEST_F(QMPvpBattleMenuTest, EachBarIsItsSidesSummedShareAndAnEmptySideIsFull) {
    struct Unit {
        UnitCamp camp;
        float maxHp, curHp;
    };
    constexpr UnitCamp P = UnitCamp::Player, O = UnitCamp::Opponent;
    struct Case {
        const char* name;
        std::vector<Unit> units;
        float player, opponent;
    };
    const Case cases[] = {
        {"untouched", {{P, 100, 100}, {O, 200, 200}}, 100, 100},
        // 1000 of 1100 left is 90.9 %, where the average of 100 % and 0 % would be 50 %.
        {"a sum, not an average of shares", {{P, 1000, 1000}, {P, 100, 0}, {O, 400, 100}}, 1000.0f / 11.0f, 25},
        {"the dead count with their maximum", {{P, 300, 0}, {P, 100, 100}, {O, 100, 50}}, 25, 50},
        {"the opponent before it enters", {{P, 500, 250}}, 50, 100},
        {"a team without heroes", {{O, 100, 10}}, 100, 10},
        {"no heroes on either side", {}, 100, 100},
        {"units of another camp are left out", {{P, 100, 40}, {UnitCamp::Enemy, 100, 100}}, 40, 100},
    };
    openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is emptied before units, which own the heroes, so it does not hold pointers to
        // destroyed ones.
        QMGameState::getInstance()->heroes.clear();
        units.clear();
        for (const Unit& u : c.units) statHero(u.camp, u.maxHp, u.curHp);
        director->stepFrames(1);
        EXPECT_NEAR(menu->getPlayerHpBar()->getPercent(), c.player, 0.01f);
        EXPECT_NEAR(menu->getOpponentHpBar()->getPercent(), c.opponent, 0.01f);
    }
}

// The clock drops the fraction rather than rounding, so 59.99 shows 59, and time below zero shows
// 0.
TEST_F(QMPvpBattleMenuTest, TheTopShowsBothSidesAndTheWholeSecondsLeft) {
    openMenu();
    EXPECT_EQ(menu->getPlayerName()->getString(), "north");
    EXPECT_EQ(menu->getPlayerLevel()->getString(), "12");
    EXPECT_EQ(menu->getOpponentName()->getString(), "south");
    EXPECT_EQ(menu->getOpponentLevel()->getString(), "30");
    for (auto [left, shown] : {std::pair{90.0f, "90"}, {59.99f, "59"}, {0.4f, "0"}, {-0.5f, "0"}}) {
        QMGameState::getInstance()->pvpTimeLeft = left;
        director->stepFrames(1);
        EXPECT_EQ(menu->getTimeLabel()->getString(), shown);
    }
}

TEST_F(QMPvpBattleMenuTest, TouchesCastThePlayersSkillsAndACancelledTouchCastsNothing) {
    fightingHeroes();
    openMenu();
    ASSERT_EQ(menu->getSkillButtons().size(), 6u);
    EXPECT_EQ(menu->getSkillButtons()[0]->getSkill(), heroes[0]->getMainSkill());
    EXPECT_EQ(menu->getSkillButtons()[1]->getSkill(), heroes[2]->getMainSkill());
    // Six buttons are there whatever the team's size; those past the last hero have no skill.
    EXPECT_EQ(menu->getSkillButtons()[2]->getSkill(), nullptr);
    countCasts();

    // Left of where the enemies stand, over the player's own side: not clamped.
    const engine::Vec2 ownSide(Constant::ENEMY_AREA_LEFT - 200.0f, 380.0f);
    enum End { Lift, Cancel };
    struct Case {
        const char* name;
        std::function<void()> before;
        // Indexes the menu's buttons, not the heroes.
        int button; // -1: a touch on no button
        std::vector<engine::Vec2> path;
        End end;
        int casts;
        engine::Vec2 target; // where the cast went, when it did
    };
    const Case cases[] = {
        {"a ready skill aimed over the own side", [] {}, 0, {ownSide}, Lift, 1, ownSide},
        {"the second of the player's heroes", [] {}, 1, {engine::Vec2(900, 300)}, Lift, 1, engine::Vec2(900, 300)},
        {"a cancelled touch", [] {}, 0, {engine::Vec2(900, 300)}, Cancel, 0, {}},
        {"a button without a hero", [] {}, 2, {engine::Vec2(900, 300)}, Lift, 0, {}},
        {"no button under the finger", [] {}, -1, {engine::Vec2(900, 300)}, Lift, 0, {}},
        {"energy short", [] { QMGameState::getInstance()->energy = 0.0f; }, 0, {}, Lift, 0, {}},
        {"arena auto battle on", [] { QMUserSetting::getInstance()->setPvpAutoBattle(true); }, 0, {}, Lift, 0, {}},
        {"after a cancelled touch the next one casts",
         [] {},
         0,
         {engine::Vec2(800, 200)},
         Lift,
         1,
         engine::Vec2(800, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        casts = 0;
        // Undoes what the case before may have used up, so each cast is refused or allowed by its
        // own case alone.
        for (QMBaseHero* hero : heroes) hero->getMainSkill()->setCooldown(0.0f);
        QMGameState::getInstance()->energy = 10.0f;
        // Runs after the reset above, or the reset would undo the shortage it sets up.
        c.before();
        director->stepFrames(1); // the buttons read the skill each frame
        const engine::Vec2 start = c.button >= 0 ? buttonAt(c.button) : engine::Vec2(640, 400);
        touch->began(0, start);
        for (const engine::Vec2& p : c.path) touch->moved(0, p);
        // The finger leaves where the path ended, or where it came down if it did not move.
        const engine::Vec2 last = c.path.empty() ? start : c.path.back();
        if (c.end == Cancel) {
            touch->cancelled(0, last);
        } else {
            touch->ended(0, last);
        }
        EXPECT_EQ(casts, c.casts);
        if (c.casts > 0) {
            // Button 0 belongs to heroes[0] and button 1 to heroes[2], with the opponent's hero
            // between them.
            EXPECT_EQ(heroes[c.button == 0 ? 0 : 2]->getMainSkill()->getTargetPos(), c.target);
        }
        // However the touch ended, nothing may stay selected and both aiming marks are gone; a
        // leftover selection would hand the next touch the wrong skill.
        EXPECT_EQ(menu->getSelected(), -1);
        EXPECT_EQ(menu->getSelectedSkill(), nullptr);
        EXPECT_FALSE(menu->isTouching());
        EXPECT_FALSE(menu->getAimArrow()->isVisible());
        EXPECT_FALSE(menu->getAimCircle()->isVisible());
        // The setting is shared, and left on it would block the touches of the following cases.
        QMUserSetting::getInstance()->setPvpAutoBattle(false);
        // Let the cast run out before the next case.
        stepSeconds(3.0f);
    }
}

// While auto battle is on, the menu lets touches pass. Switching it off has to change the setting
// and the player's side of the AI together, or the AI would go on casting beside the player.
TEST_F(QMPvpBattleMenuTest, TheAutoToggleDrivesThePlayersSideOnlyAndGivesTheHandBackAtOnce) {
    fightingHeroes();
    // Held, not run: only the toggle's effect on it matters here.
    engine::RefPtr<QMPvpAutoAI> autoAI(QMPvpAutoAI::create());
    QMGameState::getInstance()->pvpAutoAI = autoAI.get();
    QMUserSetting::getInstance()->setPvpAutoBattle(true);
    // Started by hand so that the AI agrees with the setting before the menu opens.
    autoAI->startPlayerAuto();
    openMenu();
    EXPECT_TRUE(menu->getAutoOn()->isVisible());
    EXPECT_FALSE(menu->getAutoOff()->isVisible());
    EXPECT_FALSE(menu->onTouchBegan(nullptr, nullptr)); // the touch passes on

    menu->onBtnAutoClick();
    EXPECT_FALSE(QMUserSetting::getInstance()->pvpAutoBattle);
    EXPECT_FALSE(autoAI->isPlayerAuto());
    EXPECT_FALSE(QMUserSetting::getInstance()->autoBattle); // the story flag is another
    EXPECT_FALSE(menu->getAutoOn()->isVisible());
    EXPECT_TRUE(menu->getAutoOff()->isVisible());
    // No frame is stepped after the toggle, so the touch has to select the button right away.
    touch->began(0, buttonAt(0));
    EXPECT_EQ(menu->getSelected(), 0);
    touch->ended(0, buttonAt(0));

    // A second click brings back the setting, the AI and the icon, so the toggle works both ways.
    menu->onBtnAutoClick();
    EXPECT_TRUE(QMUserSetting::getInstance()->pvpAutoBattle);
    EXPECT_TRUE(autoAI->isPlayerAuto());
    EXPECT_TRUE(menu->getAutoOn()->isVisible());
}

} // namespace
