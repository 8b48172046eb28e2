// The navigator against a real director on the fixed clock, with stand-in
// scenes registered under every name and entry: which scene each operation
// shows, what the return stack holds afterwards, and when set-up runs
// relative to the hand-over.

#include "support/SceneFixture.h"

#include "Classes/Foundation/Navigation/QMSceneStack.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "engine/base/Log.h"

#include "struct.pb.h"

#include <functional>
#include <string>
#include <vector>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// A scene that can be returned to: it reports the state it was given.
class ReturnableScene : public engine::Scene, public QMSceneStack {
public:
    // The name is what the tests identify a scene by, and it is also the name that getSceneState
    // reports for the return stack.
    static ReturnableScene* create(const std::string& name) {
        auto* scene = engine::makeAutoreleased<ReturnableScene>();
        scene->setName(name);
        return scene;
    }
    // Every state is kept in order, so a test can tell a scene that was never given one (applied
    // is empty) from a scene that was given an empty one (applied holds one empty list).
    void setSceneState(const std::vector<int>& state) override {
        applied.push_back(state);
        current = state;
    }
    // Returns the state last given to the scene, so what a push saves is what the scene was opened
    // with.
    SceneState getSceneState() override { return {getName(), current}; }

    std::vector<std::vector<int>> applied;
    std::vector<int> current;
};

// Does not implement QMSceneStack, so it stands for the scenes that can take no state.
engine::Scene* plainScene(const std::string& name) {
    engine::Scene* scene = engine::Scene::create();
    scene->setName(name);
    return scene;
}

class NavigatorTest : public enginetest::SceneFixture {
protected:
    NavigatorTest() : SceneFixture({}) {}

    // Registrations and the instance are static, so leftovers of an earlier test are cleared
    // before anything is registered. The navigator is fetched last, after the reset, so nav points
    // to the new instance.
    void SetUp() override {
        SceneFixture::SetUp();
        QMUIManager::clearRegistrations();
        QMUIManager::resetInstance();
        for (std::string_view name : QMUIManager::kSceneNames) {
            const std::string n(name);
            const bool returnable = n == "WorldMapScene" || n == "CardListScene" || n == "QuestListScene";
            // The lambda copies n, because the loop variable is gone by the time the navigator
            // builds the scene.
            ASSERT_TRUE(QMUIManager::registerScene(n, [n, returnable]() -> engine::Scene* {
                return returnable ? static_cast<engine::Scene*>(ReturnableScene::create(n)) : plainScene(n);
            }));
        }
        QMUIManager::registerScreen(QMUIManager::Screen::Loading, [] { return plainScene("Loading"); });
        QMUIManager::registerScreen(QMUIManager::Screen::Pvp, [] { return plainScene("PvpList"); });
        // The builder itself leaves a line in calls, so the tests can see that entering the tower
        // builds its screen anew.
        QMUIManager::registerScreen(QMUIManager::Screen::Tower, [this] {
            calls.push_back("tower refreshed");
            return plainScene("Tower");
        });
        // One builder serves both kinds of battle, and the set-up that follows depends on the
        // EnterGame overload. Each set-up notes whether the director already had the scene as its
        // next one.
        QMUIManager::registerPveScene({
            [] { return plainScene("Pve"); },
            [this](engine::Scene* s, StoryType t, int c, int st) {
                calls.push_back(setUpWhen(s) + " stage " + std::to_string(t) + "/" + std::to_string(c) + "/" +
                                std::to_string(st));
            },
            [this](engine::Scene* s, DungeonType t, DungeonDifficult d) {
                calls.push_back(setUpWhen(s) + " dungeon " + std::to_string(t) + "/" + std::to_string(d));
            },
        });
        QMUIManager::registerPvpScene({
            [] { return plainScene("Pvp"); },
            [this](engine::Scene* s, const pb::PBPvpUserBaseInfo& o) {
                calls.push_back(setUpWhen(s) + " arena " + o.nickname());
            },
            [this](engine::Scene* s, int floor, const std::map<int, pb::PBHeroValue*>& heroes) {
                calls.push_back(setUpWhen(s) + " tower " + std::to_string(floor) + " with " +
                                std::to_string(heroes.size()));
            },
        });
        nav = QMUIManager::getInstance();
    }
    // Some registered functions capture this fixture, so they have to be dropped before it is
    // destroyed.
    void TearDown() override {
        QMUIManager::clearRegistrations();
        QMUIManager::resetInstance();
        SceneFixture::TearDown();
    }

    // Whether the director had the scene as its next one when set-up ran.
    std::string setUpWhen(engine::Scene* s) const { return director->getNextScene() == s ? "after" : "before"; }

    // A switch takes effect on the next frame, so one frame is run before the name is read.
    std::string shown() {
        frames(1);
        return director->getRunningScene()->getName();
    }
    // Also runs one frame first. The result is null when the running scene is a plain one, so a
    // test checks it before use where the scene is in doubt.
    ReturnableScene* returnable() {
        frames(1);
        return dynamic_cast<ReturnableScene*>(director->getRunningScene());
    }
    // Lists the oldest entry first; the one that is returned to next comes last.
    std::vector<std::string> stackNames() const {
        std::vector<std::string> out;
        for (const SceneState& s : nav->getStack()) out.push_back(s.name);
        return out;
    }

    QMUIManager* nav = nullptr;
    std::vector<std::string> calls;
};

// The match is exact: another spelling, other letter case, the empty string and "LoadingScene" all
// give null. The loading screen is registered through registerScreen and is no scene name, so
// registerScene refuses it too.
TEST_F(NavigatorTest, NamesBuildTheirSceneExactlyAndAnyOtherNameBuildsNothing) {
    for (std::string_view name : QMUIManager::kSceneNames) {
        engine::Scene* scene = nav->createScene(name);
        ASSERT_NE(scene, nullptr) << name;
        EXPECT_EQ(scene->getName(), name);
    }
    engine::LogCapture capture;
    for (const char* name : {"GashaponScene", "mainmenuscene", "", "LoadingScene"}) {
        EXPECT_EQ(nav->createScene(name), nullptr) << name;
    }
    // Outside the loop, scene is again the fixture's member, the scene that has been running since
    // SetUp.
    nav->replaceScene("GashaponScene", {});
    EXPECT_EQ(director->getNextScene(), scene) << "an unknown name leaves the running scene";
    EXPECT_FALSE(QMUIManager::registerScene("LoadingScene", [] { return plainScene("x"); }));
    EXPECT_TRUE(capture.contains("not a scene name"));
}

TEST_F(NavigatorTest, ReplaceTakesEffectNextFrameAndHandsItsStateOnlyToReturnableScenes) {
    nav->replaceScene("CardListScene", {});
    EXPECT_EQ(director->getRunningScene(), scene) << "the switch waits for the next frame";
    ReturnableScene* cards = returnable();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->applied, (std::vector<std::vector<int>>{{}})) << "an empty state is applied too";

    nav->replaceScene("WorldMapScene", {1, -1, 0, 99});
    ReturnableScene* map = returnable();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->applied, (std::vector<std::vector<int>>{{1, -1, 0, 99}})) << "passed on unchecked";

    nav->replaceScene("ShopScene", {5});
    EXPECT_EQ(shown(), "ShopScene");
    EXPECT_FALSE(nav->hasStack());
}

TEST_F(NavigatorTest, MainMenuReturnsThroughTheStackOneEntryAtATime) {
    nav->EnterMainMenu();
    EXPECT_EQ(shown(), "MainMenuScene") << "an empty stack opens the main menu";

    // The quest list on its second tab jumps to the hero list, which jumps on.
    nav->replaceScene("QuestListScene", {2});
    auto* quests = returnable();
    // The first argument is the scene to come back to, and its state is saved; the name and the
    // list describe the scene to open. The stack now holds QuestListScene with {2}.
    nav->pushScene(quests, "CardListScene", {3, 1001, 2});
    auto* cards = returnable();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->current, (std::vector<int>{3, 1001, 2}));
    // Saves the card list with {3, 1001, 2} above the quest list. The three calls of EnterMainMenu
    // below then open the card list, the quest list and, with the stack empty, the main menu.
    nav->pushScene(cards, "WorldMapScene", {1, 110001, 4});
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"QuestListScene", "CardListScene"}));

    nav->EnterMainMenu();
    auto* backToCards = returnable();
    ASSERT_NE(backToCards, nullptr);
    EXPECT_EQ(backToCards->getName(), "CardListScene") << "the later entry first";
    EXPECT_EQ(backToCards->current, (std::vector<int>{3, 1001, 2}));
    nav->EnterMainMenu();
    auto* backToQuests = returnable();
    ASSERT_NE(backToQuests, nullptr);
    EXPECT_EQ(backToQuests->getName(), "QuestListScene");
    EXPECT_EQ(backToQuests->current, (std::vector<int>{2}));
    EXPECT_FALSE(nav->hasStack());
    nav->EnterMainMenu();
    EXPECT_EQ(shown(), "MainMenuScene");
}

// Each case begins with one saved entry, so an entry method that forgot to empty the stack would
// be noticed in its own case.
TEST_F(NavigatorTest, EveryOtherEntryEmptiesTheStackAndShowsItsScene) {
    pb::PBPvpUserBaseInfo opponent;
    opponent.set_nickname("rival");
    pb::PBHeroValue hero;
    // The map holds a pointer to the local hero, and the tower set-up reports only the map's size,
    // hence "with 1" below.
    const std::map<int, pb::PBHeroValue*> heroes = {{1, &hero}};
    const struct {
        const char* name;
        std::function<void()> enter;
        const char* scene;
    } cases[] = {
        {"EnterWorldMap()", [&] { nav->EnterWorldMap(); }, "WorldMapScene"},
        {"EnterWorldMap(t, c)", [&] { nav->EnterWorldMap(STORY_NORMAL, -1); }, "WorldMapScene"},
        {"EnterWorldMap(t, c, s)", [&] { nav->EnterWorldMap(STORY_HARD, 120001, 3); }, "WorldMapScene"},
        {"EnterHouse", [&] { nav->EnterHouse(); }, "CardListScene"},
        {"EnterFB", [&] { nav->EnterFB(); }, "FBScene"},
        {"EnterGashapon", [&] { nav->EnterGashapon(); }, "GashponScene"},
        {"EnterCharge", [&] { nav->EnterCharge(); }, "ShopScene"},
        {"EnterQuest", [&] { nav->EnterQuest(); }, "QuestListScene"},
        {"EnterPvp", [&] { nav->EnterPvp(); }, "PvpList"},
        {"EnterLoading", [&] { nav->EnterLoading(); }, "Loading"},
        {"EnterTower", [&] { nav->EnterTower(); }, "Tower"},
        {"EnterGame(stage)", [&] { nav->EnterGame(STORY_NORMAL, 110001, 2); }, "Pve"},
        {"EnterGame(dungeon)", [&] { nav->EnterGame(DUNGEON_EXP, DUNGEON_DIFFICULT_3); }, "Pve"},
        {"EnterAreneBattle", [&] { nav->EnterAreneBattle(&opponent); }, "Pvp"},
        {"EnterTowerBattle", [&] { nav->EnterTowerBattle(7, heroes); }, "Pvp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nav->replaceScene("QuestListScene", {1});
        // No frame runs between this push and the entry, so the pushed CardListScene is still
        // waiting. The entry's scene has to take its place as the next one, or shown() would give
        // the card list.
        nav->pushScene(returnable(), "CardListScene", {});
        ASSERT_TRUE(nav->hasStack());
        c.enter();
        EXPECT_FALSE(nav->hasStack());
        EXPECT_EQ(shown(), c.scene);
    }
    // The lines come from the whole loop in case order, and cases without a recording function add
    // none. EnterGame(STORY_NORMAL, 110001, 2) gives "after stage 1/110001/2", as the enumerator
    // prints as 1; the dungeon's type and difficulty print as 2 and 3.
    EXPECT_EQ(calls,
              (std::vector<std::string>{
                  "tower refreshed",
                  "after stage 1/110001/2",
                  "after dungeon 2/3",
                  "before arena rival",
                  "before tower 7 with 1",
              }))
        << "PvE set-up follows the hand-over, PvP set-up precedes it";

    // Type and chapter become the state {1, -1}, with -1 handed on as it is. The plain overload
    // does not call setSceneState at all, unlike replaceScene with an empty list, which applies
    // that list.
    nav->EnterWorldMap(STORY_NORMAL, -1);
    EXPECT_EQ(returnable()->applied, (std::vector<std::vector<int>>{{1, -1}}));
    nav->EnterWorldMap();
    EXPECT_TRUE(returnable()->applied.empty()) << "the plain entry hands no state";
    nav->EnterMainMenu();
    EXPECT_EQ(shown(), "MainMenuScene") << "after any entry the main menu is the way back";
}

TEST_F(NavigatorTest, AMissingSceneLeavesTheRunningOneAndAPushKeepsWhatItSaved) {
    QMUIManager::registerScene("CardListScene", [] { return nullptr; }); // its init failed
    QMUIManager::registerScreen(QMUIManager::Screen::Tower, {});
    QMUIManager::registerPvpScene({});
    engine::LogCapture capture;

    nav->replaceScene("QuestListScene", {3});
    ReturnableScene* quests = returnable();
    // The state is saved before the new scene is built, so the entry with {3} stays on the stack
    // although the card list cannot be built and the quest list keeps running.
    nav->pushScene(quests, "CardListScene", {1});
    frames(1);
    EXPECT_EQ(director->getRunningScene(), quests);
    ASSERT_EQ(nav->getStack().size(), 1u);
    EXPECT_EQ(nav->getStack().back(), (SceneState{"QuestListScene", {3}}));

    // Emptying the stack does not depend on success either: the entry saved above is gone although
    // no scene was shown. The arena is tried without an opponent and then with one but no builder;
    // calls staying empty shows that no set-up ran without a scene.
    nav->EnterTower();
    nav->EnterAreneBattle(nullptr);
    pb::PBPvpUserBaseInfo opponent;
    nav->EnterAreneBattle(&opponent);
    frames(1);
    EXPECT_EQ(director->getRunningScene(), quests);
    EXPECT_FALSE(nav->hasStack());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(capture.contains("could not be built"));

    nav->popScene(); // empty: logged, nothing else
    frames(1);
    EXPECT_EQ(director->getRunningScene(), quests);
}

} // namespace
