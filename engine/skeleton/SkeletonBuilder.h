#pragma once
// Makes skeleton data in code: tests and tools build synthetic skeletons with
// animations and events at set times without writing JSON.
//
//   auto data = SkeletonBuilder("hero")
//       .bone("root").bone("b_fire", "root", 30, 40)
//       .slot("body", "root")
//       .event("e_atk")
//       .animation("atk", 1.0f).eventAt(0.4f, "e_atk").rotate("b_fire", {{0, 0}, {1, 90}})
//       .animation("idle", 2.0f)
//       .build();
//
// An animation's duration is the larger of the one given and its latest key.
// Names that refer to nothing are a logged error and build() returns null.

#include "engine/skeleton/SkeletonData.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class SkeletonBuilder {
public:
    explicit SkeletonBuilder(std::string name);

    SkeletonBuilder& size(float width, float height);
    SkeletonBuilder& bone(const std::string& name, const std::string& parent = "", float x = 0, float y = 0,
                          float rotation = 0, float scaleX = 1, float scaleY = 1);
    SkeletonBuilder& slot(const std::string& name, const std::string& bone, SkeletonColor color = {},
                          const std::string& attachment = "");
    // A region attachment of the default skin.
    SkeletonBuilder& region(const std::string& slot, const std::string& name, float width, float height, float x = 0,
                            float y = 0);
    SkeletonBuilder& event(const std::string& name, int intValue = 0, float floatValue = 0,
                           const std::string& stringValue = "");

    // Starts an animation; the calls below add to the latest one.
    SkeletonBuilder& animation(const std::string& name, float duration = 0);
    SkeletonBuilder& eventAt(float time, const std::string& event);
    SkeletonBuilder& rotate(const std::string& bone, const std::vector<std::pair<float, float>>& timeAngle);
    SkeletonBuilder& translate(const std::string& bone, const std::vector<BoneKey>& keys);
    SkeletonBuilder& scale(const std::string& bone, const std::vector<BoneKey>& keys);
    SkeletonBuilder& color(const std::string& slot, const std::vector<ColorKey>& keys);

    SkeletonDataPtr build();

private:
    SkeletonBuilder& boneKeys(const std::string& bone, BoneTimeline::Kind kind, std::vector<BoneKey> keys);
    AnimationData* current();
    void fail(const std::string& why);

    std::shared_ptr<SkeletonData> data_;
    bool failed_ = false;
};

} // namespace engine
