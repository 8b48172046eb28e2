// Layout files as the game loads them: the node tree of every registered
// type with its properties, built and entered into a running scene, and the
// timeline played from its first frame past its last.

#include "FuzzSupport.h"
#include "HeadlessEngine.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    fuzzsupport::headlessScene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Scene* scene = fuzzsupport::headlessScene();
    auto doc = engine::LayoutReader::parse(std::string(fuzzsupport::asText(data, size)), "fuzz.csb");
    if (doc) {
        if (engine::Node* node = engine::LayoutReader::build(*doc)) {
            scene->addChild(node);
            engine::ActionTimeline* timeline =
                engine::ActionTimeline::create(std::shared_ptr<const engine::TimelineSpec>(doc, &doc->timeline));
            if (timeline) {
                node->runAction(timeline);
                timeline->gotoFrameAndPlay(0, timeline->getDuration(), true);
                engine::Director::getInstance()->stepFrames(4);
                for (const auto& animation : doc->timeline.animations) timeline->play(animation.name, false);
            }
            engine::Director::getInstance()->stepFrames(4);
            node->removeFromParent();
        }
    }
    fuzzsupport::endInput();
    return 0;
}
