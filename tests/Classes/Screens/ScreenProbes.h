#pragma once
// Reading the screens back in tests: typed children and the hero list's cards.

#include "Classes/Screens/Hero/QMCardListCardNode.h"
#include "Classes/Screens/Hero/QMCardListScene.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <vector>

namespace screenstest {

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
