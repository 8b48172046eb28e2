/*
 * Fills, copies and reverses the inner actions of a composite. The list owns its entries, while
 * copies and reverses go out as raw pointers.
 */
#include "engine/app/actions/ActionList.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

bool ActionList::initList(const char* owner, const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            logError("%s: null action", owner);
            // Drops the entries taken before the null, so a refused list is left empty, not half
            // filled.
            actions_.clear();
            return false;
        }
        actions_.emplace_back(action);
    }
    return true;
}

std::vector<FiniteTimeAction*> ActionList::clonedActions() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_) copies.push_back(action->clone());
    return copies;
}

bool ActionList::reversedActions(bool backwards, std::vector<FiniteTimeAction*>& out) const {
    out.clear();
    for (const auto& action : actions_) {
        FiniteTimeAction* r = action->reverse();
        // On false, out still holds the reverses made before this one and is not a usable list.
        if (!r) return false;
        out.push_back(r);
    }
    // Actions A, B, C give their reverses as C, B, A, the order that undoes a sequence.
    if (backwards) std::reverse(out.begin(), out.end());
    return true;
}

} // namespace engine
