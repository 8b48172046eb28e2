#pragma once
// The shared body of Sequence and Spawn: the list of inner actions they own,
// filled from the caller's list (null entries refused), copied for clone and
// reversed for reverse.

#include "engine/app/Action.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {

class ActionList : public ActionInterval {
protected:
    // False (logged, with the owner's name) when an action is null.
    bool initList(const char* owner, const std::vector<FiniteTimeAction*>& actions);
    std::vector<FiniteTimeAction*> clonedActions() const;
    // Each action's reverse, in the opposite order when `backwards`; false
    // when one of them has none.
    bool reversedActions(bool backwards, std::vector<FiniteTimeAction*>& out) const;

    std::vector<RefPtr<FiniteTimeAction>> actions_;
};

} // namespace engine
