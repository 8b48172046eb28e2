#pragma once
// A developer scene for trying out the transport and keyboard input by hand.
// Nothing in the game leads to it: no navigator name, button or start-up
// path. "Test" sends request 5 (enter server) without body or circle; the
// label lists the key codes held down, each followed by a space.

#include "engine/scene/Scene.h"

#include <vector>

namespace engine {
class Label;
}

class QMTestScene : public engine::Scene {
public:
    static engine::Scene* createScene();
    static QMTestScene* create();
    bool init() override;

    // The key codes held down, in the order they were pressed; process-wide.
    static std::vector<int>& keyCodes();
    engine::Label* getResultLabel() const { return result_; }

private:
    void showKeys();

    engine::Label* result_ = nullptr;
};
