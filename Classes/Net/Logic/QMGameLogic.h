#pragma once
// The game restart: the one way back to the login and server-selection scene,
// taken when the player confirms a fatal server code or presses the switch
// button of the settings dialog.
//
// The login scene comes from the navigator (QMUIManager::createLoginScene),
// where the screens layer registered it at start-up, so this layer never
// includes a screen.

#include "engine/base/Ref.h"

class QMGameLogic : public engine::Ref {
public:
    static QMGameLogic* getInstance();
    static void resetInstance();

    // Begins a new transport session (replies to earlier requests are
    // dropped), clears the player, arena and rank state and the server
    // logic's bookkeeping, empties the navigator's stack, stops the power
    // timer and replaces the running scene, without a transition, by a new
    // login scene.
    void restartGame();

private:
    QMGameLogic() = default;
    template <class T>
    friend class LogicSingleton;
};
