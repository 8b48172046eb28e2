/*
 * Builds full-screen scenes from registered factories, hands them to the director and keeps a
 * return stack of scene states. An entry operation finds its factory in one process-wide catalog
 * and passes the scene on only when it is not null, so a failed build leaves the running scene in
 * place. The catalog lives outside the navigator object, which is why resetInstance loses the
 * stack but not the registrations. A factory has to be registered before the first entry that
 * needs it.
 */
#include "Classes/Foundation/Navigation/QMUIManager.h"

#include "Classes/Foundation/Navigation/QMSceneStack.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "Classes/Data/QMSingletons.h"

#include <memory>
#include <utility>

namespace {

// named[i] belongs to kSceneNames[i], so the array takes its size from that list. A default-built
// catalog holds only empty factories and no screens.
struct Catalog {
    std::array<QMUIManager::SceneFactory, QMUIManager::kSceneNames.size()> named;
    std::map<QMUIManager::Screen, QMUIManager::SceneFactory> screens;
    QMUIManager::PveScene pve;
    QMUIManager::PvpScene pvp;
};

Catalog& catalog() {
    static Catalog c;
    return c;
}

// The index of a navigator name, or -1.
int nameIndex(std::string_view name) {
    // The comparison is exact and case-sensitive; "FBScene" gives 6. Callers test for a negative
    // result before the cast to size_t, which would turn -1 into a huge index.
    for (size_t i = 0; i < QMUIManager::kSceneNames.size(); ++i) {
        if (QMUIManager::kSceneNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The static is made on first use, so a call during the static initialisation of another file
// finds it ready. Resetting it deletes the navigator, and pointers from an earlier getInstance
// must not be used after that.
std::unique_ptr<QMUIManager>& slot() {
    static std::unique_ptr<QMUIManager> instance;
    return instance;
}

// Calling an empty std::function throws, so an unregistered factory becomes null here, the same
// result as a failed initialisation.
engine::Scene* build(const QMUIManager::SceneFactory& factory) { return factory ? factory() : nullptr; }

void handOver(engine::Scene* scene) { engine::Director::getInstance()->replaceScene(scene); }

// A battle scene built for its entry, or null (logged) when the catalog's factory gives none.
engine::Scene* buildBattle(const QMUIManager::SceneFactory& factory, const char* what) {
    engine::Scene* scene = build(factory);
    if (!scene) engine::logError("navigator: the %s scene could not be built", what);
    return scene;
}

constexpr std::string_view kMainMenu = "MainMenuScene";
constexpr std::string_view kWorldMap = "WorldMapScene";
constexpr std::string_view kCardList = "CardListScene";
constexpr std::string_view kGashapon = "GashponScene";
constexpr std::string_view kCharge = "ShopScene";
constexpr std::string_view kDungeons = "FBScene";
constexpr std::string_view kQuestList = "QuestListScene";

} // namespace

QMUIManager* QMUIManager::getInstance() {
    std::unique_ptr<QMUIManager>& instance = slot();
    if (!instance) {
        // The private constructor is out of reach of std::make_unique, hence the plain new.
        instance.reset(new QMUIManager());
    }
    return instance.get();
}

void QMUIManager::resetInstance() { slot().reset(); }

bool QMUIManager::registerScene(std::string_view name, SceneFactory factory) {
    const int index = nameIndex(name);
    if (index < 0) {
        engine::logError("navigator: \"%.*s\" is not a scene name; nothing registered", static_cast<int>(name.size()),
                         name.data());
        return false;
    }
    // Replaces a factory registered earlier under this name; an empty one makes isRegistered false
    // again.
    catalog().named[static_cast<size_t>(index)] = std::move(factory);
    return true;
}

void QMUIManager::registerScreen(Screen screen, SceneFactory factory) {
    if (factory) {
        catalog().screens[screen] = std::move(factory);
    } else {
        catalog().screens.erase(screen);
    }
}

void QMUIManager::registerPveScene(PveScene scene) { catalog().pve = std::move(scene); }

void QMUIManager::registerPvpScene(PvpScene scene) { catalog().pvp = std::move(scene); }

bool QMUIManager::isRegistered(std::string_view name) {
    const int index = nameIndex(name);
    return index >= 0 && catalog().named[static_cast<size_t>(index)] != nullptr;
}

void QMUIManager::clearRegistrations() { catalog() = Catalog(); }

engine::Scene* QMUIManager::createScene(std::string_view name) {
    const int index = nameIndex(name);
    if (index < 0) {
        engine::logWarning("navigator: no scene is named \"%.*s\"", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    engine::Scene* scene = build(catalog().named[static_cast<size_t>(index)]);
    if (!scene) {
        engine::logError("navigator: the scene \"%.*s\" could not be built", static_cast<int>(name.size()),
                         name.data());
    }
    return scene;
}

void QMUIManager::replaceScene(std::string_view name, const std::vector<int>& state) {
    engine::Scene* scene = createScene(name);
    if (!scene) {
        return;
    }
    handOver(scene);
    // The interface is no part of the engine::Scene type, so only a run-time cast can find it. A
    // scene without it is still shown, and the state is dropped.
    if (auto* returnable = dynamic_cast<QMSceneStack*>(scene)) {
        returnable->setSceneState(state);
    }
}

void QMUIManager::pushScene(QMSceneStack* current, std::string_view name, const std::vector<int>& state) {
    if (current) {
        // Asked before the new scene is built and handed over. With a null current nothing is
        // saved, and the call is a plain replaceScene.
        stack_.push_back(current->getSceneState());
    }
    replaceScene(name, state);
}

void QMUIManager::popScene() {
    if (stack_.empty()) {
        engine::logWarning("navigator: popScene on an empty return stack");
        return;
    }
    // A copy, so the name and state passed on stay valid whatever the new scene's code does to the
    // stack. The entry is popped even if its scene could not be built: with A below B, a failed B
    // leaves the running scene, and the next EnterMainMenu tries A.
    const SceneState top = stack_.back();
    replaceScene(top.name, top.state);
    stack_.pop_back();
}

void QMUIManager::enterNamed(std::string_view name) {
    clearStack();
    // There is no setSceneState call on this path: the scene keeps the view it was built with,
    // unlike the overload that takes a list.
    if (engine::Scene* scene = createScene(name)) {
        handOver(scene);
    }
}

void QMUIManager::enterNamed(std::string_view name, const std::vector<int>& state) {
    clearStack();
    replaceScene(name, state);
}

void QMUIManager::enterScreen(Screen screen) {
    clearStack();
    // Looked up with find, since operator[] would add an empty entry for an unregistered screen.
    const auto found = catalog().screens.find(screen);
    engine::Scene* scene = found == catalog().screens.end() ? nullptr : build(found->second);
    if (!scene) {
        engine::logError("navigator: screen %d could not be built", static_cast<int>(screen));
        return;
    }
    handOver(scene);
}

void QMUIManager::EnterMainMenu() {
    if (hasStack()) {
        popScene();
        return;
    }
    if (engine::Scene* scene = createScene(kMainMenu)) {
        handOver(scene);
    }
}

void QMUIManager::EnterWorldMap() { enterNamed(kWorldMap); }

// The braces make a list of two elements, not a count and a fill value: a story type of 1 and
// chapter 3 arrive as {1, 3}.
void QMUIManager::EnterWorldMap(StoryType storyType, int chapterId) { enterNamed(kWorldMap, {storyType, chapterId}); }

void QMUIManager::EnterWorldMap(StoryType storyType, int chapterId, int stageId) {
    enterNamed(kWorldMap, {storyType, chapterId, stageId});
}

void QMUIManager::EnterHouse() { enterNamed(kCardList); }

void QMUIManager::EnterFB() { enterNamed(kDungeons); }

void QMUIManager::EnterGashapon() { enterNamed(kGashapon); }

void QMUIManager::EnterCharge() { enterNamed(kCharge); }

void QMUIManager::EnterQuest() { enterNamed(kQuestList); }

void QMUIManager::EnterPvp() { enterScreen(Screen::Pvp); }

void QMUIManager::EnterLoading() { enterScreen(Screen::Loading); }

void QMUIManager::EnterTower() { enterScreen(Screen::Tower); }

void QMUIManager::EnterGame(StoryType storyType, int chapterId, int stageId) {
    clearStack();
    const PveScene& pve = catalog().pve;
    engine::Scene* scene = buildBattle(pve.create, "battle");
    if (!scene) return;
    handOver(scene);
    // The set-up is optional. Without it the scene has already been handed over and starts as its
    // factory built it.
    if (pve.setStage) {
        pve.setStage(scene, storyType, chapterId, stageId);
    }
}

void QMUIManager::EnterGame(DungeonType dungeonType, DungeonDifficult difficult) {
    clearStack();
    const PveScene& pve = catalog().pve;
    engine::Scene* scene = buildBattle(pve.create, "battle");
    if (!scene) return;
    handOver(scene);
    if (pve.setDungeon) {
        pve.setDungeon(scene, dungeonType, difficult);
    }
}

void QMUIManager::EnterAreneBattle(const VevovOveDede::HttpMessage::PBPvpUserBaseInfo* opponent) {
    clearStack();
    // The stack is emptied before this check, so a call without an opponent keeps the running
    // scene but not the saved ones. The check has to precede the dereference for setArena.
    if (!opponent) {
        engine::logError("navigator: an arena battle needs an opponent");
        return;
    }
    const PvpScene& pvp = catalog().pvp;
    engine::Scene* scene = buildBattle(pvp.create, "arena battle");
    if (!scene) return;
    // The order is the reverse of the PvE entries: the opponent's data is in the scene by the time
    // the director receives it.
    if (pvp.setArena) {
        pvp.setArena(scene, *opponent);
    }
    handOver(scene);
}

void QMUIManager::EnterTowerBattle(int floor, const std::map<int, VevovOveDede::HttpMessage::PBHeroValue*>& heroes) {
    clearStack();
    const PvpScene& pvp = catalog().pvp;
    engine::Scene* scene = buildBattle(pvp.create, "tower battle");
    if (!scene) return;
    if (pvp.setTower) {
        pvp.setTower(scene, floor, heroes);
    }
    handOver(scene);
}

// Hands nothing over and leaves the return stack alone; showing the scene is up to the caller.
// Unlike enterScreen, it logs nothing when the result is null.
engine::Scene* QMUIManager::createLoginScene() {
    const auto found = catalog().screens.find(Screen::Login);
    return found == catalog().screens.end() ? nullptr : build(found->second);
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMUIManager", QMSingletons::kFoundation,
                                                     &QMUIManager::resetInstance};
