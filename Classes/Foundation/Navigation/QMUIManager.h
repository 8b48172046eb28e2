#pragma once
// The scene navigator: every move between full screens outside the start-up
// chain goes through here, by scene name or by one entry operation per screen
// or battle kind. Scenes are replaced plainly (no transition); the switch takes
// effect when the director runs its next frame.
//
// The navigator sits in the foundation, below the scenes it builds, so it
// never includes them: the screens layer registers every factory once at
// start-up (Classes/Screens/QMScreenCatalog), and tests register their own.
// A name or entry without a registered factory builds nothing and the running
// scene stays. README.md beside this file says how a screen registers.
//
// The return stack: pushScene saves the current scene's state, and the next
// EnterMainMenu returns to it instead of opening the main menu. Every other
// entry operation empties the stack first.
//
// Main thread only.

#include "Classes/Foundation/Navigation/SceneState.h"
#include "Classes/Proto/GameEnums.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}
namespace VevovOveDede::HttpMessage {
class PBPvpUserBaseInfo;
class PBHeroValue;
} // namespace VevovOveDede::HttpMessage
class QMSceneStack;

class QMUIManager {
public:
    // A new, auto-released scene, or null when its initialisation failed.
    using SceneFactory = std::function<engine::Scene*()>;

    // The navigator names, in the order a name is compared.
    static constexpr std::array<std::string_view, 8> kSceneNames = {
        "StartScene",   "MainMenuScene", "WorldMapScene", "CardListScene",
        "GashponScene", "ShopScene",     "FBScene",       "QuestListScene",
    };

    // Screens without a navigator name, reached only by their entry operation.
    enum class Screen {
        Loading, // EnterLoading
        Pvp, // EnterPvp: the arena lobby
        Tower, // EnterTower: the factory also fills the menu (refreshInfo)
        Login, // the login and server-selection scene of the game restart
    };

    // The battle scenes. The PvE set-up runs right after the hand-over, the PvP
    // set-up right before it; both before the scene's first frame.
    struct PveScene {
        SceneFactory create;
        std::function<void(engine::Scene*, StoryType, int chapterId, int stageId)> setStage;
        std::function<void(engine::Scene*, DungeonType, DungeonDifficult)> setDungeon;
    };
    struct PvpScene {
        SceneFactory create;
        std::function<void(engine::Scene*, const VevovOveDede::HttpMessage::PBPvpUserBaseInfo&)> setArena;
        std::function<void(engine::Scene*, int floor, const std::map<int, VevovOveDede::HttpMessage::PBHeroValue*>&)>
            setTower;
    };

    static QMUIManager* getInstance();
    // Empties the return stack (a fresh navigator); registrations stay.
    static void resetInstance();

    // --- registration (outlives resetInstance) --------------------------------
    // False (logged, nothing kept) for a name that is not one of kSceneNames.
    // An empty factory unregisters.
    static bool registerScene(std::string_view name, SceneFactory factory);
    static void registerScreen(Screen screen, SceneFactory factory);
    static void registerPveScene(PveScene scene);
    static void registerPvpScene(PvpScene scene);
    static bool isRegistered(std::string_view name);
    // Forgets every registration (tests).
    static void clearRegistrations();

    // --- named navigation -----------------------------------------------------
    // The new scene of that name, or null for an unknown name or a failed
    // initialisation. The return stack is untouched.
    engine::Scene* createScene(std::string_view name);
    // The named scene replaces the running one; a scene that implements
    // QMSceneStack gets setSceneState(state) at once. Nothing happens when no
    // scene could be made.
    void replaceScene(std::string_view name, const std::vector<int>& state);
    // Saves current->getSceneState() on the stack, then replaceScene. The
    // saved state stays even when the named scene cannot be made.
    void pushScene(QMSceneStack* current, std::string_view name, const std::vector<int>& state);
    // Returns to the top entry with its saved state and removes it. Only
    // EnterMainMenu calls it, after hasStack; on an empty stack it does nothing.
    void popScene();
    bool hasStack() const { return !stack_.empty(); }
    void clearStack() { stack_.clear(); }
    const std::deque<SceneState>& getStack() const { return stack_; }

    // --- entry operations -----------------------------------------------------
    // The top saved scene when the stack is not empty, else a new main menu.
    void EnterMainMenu();
    // Each of the following empties the stack first.
    void EnterWorldMap();
    void EnterWorldMap(StoryType storyType, int chapterId);
    void EnterWorldMap(StoryType storyType, int chapterId, int stageId);
    void EnterHouse();
    void EnterFB();
    void EnterGashapon();
    void EnterCharge();
    void EnterPvp();
    void EnterLoading();
    void EnterQuest();
    void EnterTower();
    void EnterGame(StoryType storyType, int chapterId, int stageId);
    void EnterGame(DungeonType dungeonType, DungeonDifficult difficult);
    void EnterAreneBattle(const VevovOveDede::HttpMessage::PBPvpUserBaseInfo* opponent);
    void EnterTowerBattle(int floor, const std::map<int, VevovOveDede::HttpMessage::PBHeroValue*>& heroes);

    // The new login scene of the game restart, or null when none is registered
    // or it failed to build.
    engine::Scene* createLoginScene();

private:
    QMUIManager() = default;
    void enterNamed(std::string_view name);
    void enterNamed(std::string_view name, const std::vector<int>& state);
    void enterScreen(Screen screen);

    std::deque<SceneState> stack_;
};
