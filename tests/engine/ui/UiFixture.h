#pragma once
// A running scene on a fresh director (fixed clock, headless renderer), the
// search path on this folder's fixtures with the widget atlas loaded, a touch
// injector on the real dispatcher, and a log that widgets' callbacks write.

#include "engine/app/Director.h"
#include "engine/input/TouchInjector.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Widget.h"

#include "engine/app/DirectorFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace uitest {

using Log = std::vector<std::string>;

inline const char* phaseName(engine::ui::TouchEventType type) {
    switch (type) {
        case engine::ui::TouchEventType::BEGAN: return "began";
        case engine::ui::TouchEventType::MOVED: return "moved";
        case engine::ui::TouchEventType::ENDED: return "ended";
        case engine::ui::TouchEventType::CANCELED: return "canceled";
    }
    return "?";
}

class UiFixture : public enginetest::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({QM_TESTS_DIR "/engine/ui/fixtures"});
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pic/widgets.plist");
        director->setRenderer(&renderer);
        scene = startScene();
        touch = std::make_unique<engine::TouchInjector>();
    }
    void TearDown() override {
        touch.reset();
        director->setRenderer(nullptr);
        DirectorFixture::TearDown();
    }

    void step(unsigned frames = 1) { director->stepFrames(frames); }

    // Adds the widget at a place and names it; its clicks and touch phases go
    // to the log as "<name> click" and "<name> <phase>".
    template <class W>
    W* put(W* widget, const engine::Vec2& position, const std::string& name, engine::Node* parent = nullptr) {
        widget->setName(name);
        widget->setPosition(position);
        widget->addClickEventListener([this, name](engine::Ref*) { log.push_back(name + " click"); });
        widget->addTouchEventListener([this, name](engine::Ref*, engine::ui::TouchEventType type) {
            log.push_back(name + " " + phaseName(type));
        });
        (parent ? parent : scene)->addChild(widget);
        return widget;
    }

    engine::HeadlessRenderer renderer;
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::TouchInjector> touch;
    Log log;
};

} // namespace uitest
