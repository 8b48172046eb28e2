#pragma once
// A fresh director for every test, fixed clock, torn down afterwards so no
// test sees another's scenes, timers or actions.

#include "support/ProcessState.h"
#include "engine/app/ActionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace enginetest {

class DirectorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::resetProcessState();
        director = engine::Director::getInstance();
    }
    void TearDown() override { enginetest::resetProcessState(); }

    // Runs a fresh scene and steps the frame that enters it.
    engine::Scene* startScene() {
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
        return scene;
    }
    engine::Scheduler* scheduler() const { return director->getScheduler(); }

    engine::Director* director = nullptr;
};

} // namespace enginetest
