#pragma once
// The scenes that can be returned to: the navigator asks the scene it leaves
// for its state and hands the same state to a fresh scene of that name later.
// A scene derives from its scene class first and from this interface second.

#include "Classes/Foundation/Navigation/SceneState.h"

#include <vector>

class QMSceneStack {
public:
    // Applied right after the navigator created the scene, before its first
    // frame; whatever the list holds (an empty list too). The default ignores it.
    virtual void setSceneState(const std::vector<int>& state) { (void)state; }
    // The scene's own navigator name and its current view.
    virtual SceneState getSceneState() = 0;

protected:
    // Never deleted through this interface: the scene's own base owns it.
    ~QMSceneStack() = default;
};
