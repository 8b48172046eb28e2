// Skeleton JSON and its atlas text (the input split at its first NUL byte),
// then the skeleton posed and every animation played on both tracks.

#include "FuzzSupport.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A single input carries both formats, and each half is copied into its own std::string for
    // its parser.
    const auto [json, atlasText] = fuzzsupport::splitAtNul(fuzzsupport::asText(data, size));
    // The atlas is only parsed and searched by its own region names. The skeleton is built from
    // the JSON alone, so a bad atlas does not stop the rest.
    if (auto atlas = engine::Atlas::parse(std::string(atlasText), "fuzz.atlas")) {
        for (const auto& region : atlas->regions()) (void)atlas->findRegion(region.name);
    }
    engine::SkeletonDataPtr skeletonData = engine::SkeletonJson::parse(std::string(json), 1.0f, "fuzz.json");
    if (!skeletonData) return 0;
    engine::Skeleton skeleton(skeletonData);
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    float x, y, w, h;
    skeleton.getBounds(x, y, w, h);
    engine::AnimationState state(skeletonData);
    size_t played = 0;
    for (const auto& animation : skeletonData->animations) {
        // The counter rises before the test, so eight animations play and the ninth ends the loop.
        if (++played > 8) break;
        state.setAnimation(0, animation.name, true);
        state.addAnimation(1, animation.name, false, 0.1f);
        // Four steps of 0.25 advance the state by 1.0 for each animation. The state outlives the
        // loop, so later animations start on tracks already used by earlier ones.
        for (int step = 0; step < 4; ++step) {
            state.update(0.25f);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
    }
    state.setAnimation(0, "no such animation", false);
    state.update(1.0f);
    return 0;
}
