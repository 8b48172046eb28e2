#pragma once
// The headless engine as most tests want it: a fresh director on the fixed
// clock running an empty scene, fresh file search paths on a fixture folder,
// fresh picture, frame, font and layout caches, and a recording renderer.
// Every singleton is reset before and after (support/ProcessState.h), so no
// test sees another's state.

#include "support/ProcessState.h"

#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {

class SceneFixture : public ::testing::Test {
protected:
    // The folders searched for assets, in order.
    explicit SceneFixture(std::vector<std::string> searchPaths) : searchPaths_(std::move(searchPaths)) {}

    void SetUp() override {
        resetAll();
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
        director = engine::Director::getInstance();
        director->setRenderer(&renderer);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
    }
    void TearDown() override { resetAll(); }

    void frames(unsigned n) { director->stepFrames(n); }
    // The command a node named so drew in the last frame, or null.
    const engine::DrawCommand* drawn(const std::string& name) const { return renderer.findInLastFrame(name); }

    engine::HeadlessRenderer renderer;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;

private:
    static void resetAll() { resetProcessState(); }

    std::vector<std::string> searchPaths_;
};

} // namespace enginetest
