#pragma once
// One saved scene of the navigator's return stack: the navigator name of the
// scene and the integers that bring back the view inside it (a tab, an open
// hero, a chapter). What the integers mean belongs to the scene named.

#include <string>
#include <vector>

struct SceneState {
    std::string name;
    std::vector<int> state;

    bool operator==(const SceneState&) const = default;
};
