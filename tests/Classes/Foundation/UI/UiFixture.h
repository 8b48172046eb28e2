#pragma once
// A fresh director on the fixed clock with a running scene, the sample assets
// on the search path, fresh UI services and event hub, and a touch injector on
// the real dispatcher. Time moves only by whole frames.

#include "support/ProcessState.h"
#include "support/TouchCounter.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "engine/app/Director.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/TouchInjector.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        enginetest::resetProcessState();
        engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR});
        engine::registerWidgetReaders();
        QMSharedInterface::setServerMode(QMSharedInterface::kServerRelease);
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
        touch = std::make_unique<engine::TouchInjector>(*director->getEventDispatcher());
    }
    void TearDown() override {
        touch.reset();
        enginetest::resetProcessState();
    }

    void stepSeconds(float seconds) { director->stepFrames(static_cast<unsigned>(std::lround(seconds * 60.0f))); }

    // A node of the scene that claims every touch reaching it and counts them.
    engine::Node* touchCounter(int& count) { return enginetest::addTouchCounter(scene, count); }

    template <class T>
    static std::vector<T*> childrenOf(engine::Node* parent) {
        std::vector<T*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        }
        return found;
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::TouchInjector> touch;
};

} // namespace uitest
