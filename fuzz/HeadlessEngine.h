#pragma once
// The headless engine for harnesses that build nodes: a director on the fixed
// clock with the recording renderer, search paths on the sample assets and
// the test fixtures (pictures, fonts, particles a layout may name), and the
// layout file's widget readers. Made once per process.

#include "engine/app/Director.h"
#include "engine/base/Ref.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Scene.h"

namespace fuzzsupport {

inline engine::Scene* headlessScene() {
    static engine::HeadlessRenderer renderer;
    static engine::Scene* scene = [] {
        engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR, QM_TESTS_DIR "/engine/layout/fixtures",
                                                          QM_TESTS_DIR "/engine/pictures/fixtures",
                                                          QM_TESTS_DIR "/engine/skeleton/fixtures"});
        engine::Director* director = engine::Director::getInstance();
        director->setRenderer(&renderer);
        engine::Scene* s = engine::Scene::create();
        director->runWithScene(s);
        director->mainLoop();
        engine::registerWidgetReaders();
        return s;
    }();
    return scene;
}

// Ends one input: what it autoreleased goes.
inline void endInput() { engine::AutoreleasePool::instance().drain(); }

} // namespace fuzzsupport
