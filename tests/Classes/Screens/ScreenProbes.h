#pragma once
// Reading the screens back in tests: typed children, the hero list's cards,
// and stand-ins for the scenes a screen leads to.

#include "Classes/Foundation/Navigation/QMSceneStack.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Screens/Hero/QMCardListCardNode.h"
#include "Classes/Screens/Hero/QMCardListScene.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <string>
#include <vector>

namespace screenstest {

// Registered with the navigator under a scene name in place of the real
// scene; records the state the navigator hands it.
class StandInScene : public engine::Scene, public QMSceneStack {
public:
    static void registerAs(const char* name) {
        QMUIManager::registerScene(name, [name] {
            auto* scene = engine::makeAutoreleased<StandInScene>();
            scene->setName(name);
            return static_cast<engine::Scene*>(scene);
        });
    }
    void setSceneState(const std::vector<int>& s) override { state = s; }
    SceneState getSceneState() override { return {getName(), state}; }
    std::vector<int> state;
};

template <class T>
std::vector<T*> childrenOf(engine::Node* parent) {
    std::vector<T*> found;
    for (engine::Node* child : parent->getChildren())
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
}

// The card of that hero in a row the list shows, or null.
inline QMCardListCardNode* cardOf(QMCardListScene* list, int heroId) {
    for (int row = 0; row < list->getTable()->getNumberOfCells(); ++row) {
        auto* cell = list->getTable()->cellAtIndex(row);
        if (!cell) continue;
        for (auto* card : childrenOf<QMCardListCardNode>(cell))
            if (card->getHeroId() == heroId) return card;
    }
    return nullptr;
}

} // namespace screenstest
