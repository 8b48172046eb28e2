#pragma once
// The game restart: the one way back to the login and server-selection scene,
// taken when the player confirms a fatal server code or presses the switch
// button of the settings dialog.
//
// The login scene and the navigator's stack belong to the screens layer; it
// registers them here once at start-up (tests register their own scene), so
// this layer never includes a screen.

#include "engine/base/Ref.h"

#include <functional>

namespace engine {
class Scene;
}

class QMGameLogic : public engine::Ref {
public:
    // A new, auto-released login scene, or null when it cannot be built.
    using SceneFactory = std::function<engine::Scene*()>;

    static QMGameLogic* getInstance();
    static void resetInstance();

    // Registrations outlive resetInstance; an empty function unregisters.
    static void setLoginSceneFactory(SceneFactory factory);
    static void setSceneStackClearer(std::function<void()> clearer);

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
