#pragma once
// Loads each skeleton (JSON and atlas) once and builds every skeleton
// animation of the game over the cached data.
//
//   auto* hero = SkeletonManager::getInstance()->createRoleAnimation(roleAniId);
//   auto* fx = SkeletonManager::getInstance()->createAnimation("spine/effect/buff.json",
//                                                               "spine/effect/buff.atlas");
//   if (fx) { fx->setAnimation(0, "burn", true); parent->addChild(fx); }
//
// Data is cached by JSON path with the atlas it was first loaded with (a later
// call naming another atlas still gets that one); atlases by atlas path. The
// caches only grow and are disposed of at process exit.
//
// A file that is missing, unreadable or does not parse, or an unknown role,
// is logged and gives null; nothing is cached for it, so a later call tries
// the files again. Main thread only.

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

#include <map>
#include <memory>
#include <string>

class SkeletonManager {
public:
    static constexpr const char* kRoleFolder = "spine/role/";

    static SkeletonManager* getInstance();
    // Drops both caches. For tests.
    static void resetInstance();

    // The cached data of `json`, loading it (and the atlas, when not cached)
    // on first use; null when it cannot be loaded.
    engine::SkeletonDataPtr addSkeletonData(const std::string& json, const std::string& atlas);
    // A new auto-released animation over the cached data, or null.
    engine::SkeletonAnimation* createAnimation(const std::string& json, const std::string& atlas);
    // The animation of a role-animation row: files under "spine/role/", the
    // row's scale and horizontal flip. Null for an unknown row.
    engine::SkeletonAnimation* createRoleAnimation(int roleAniId);

    size_t skeletonCount() const { return skeletons_.size(); }
    size_t atlasCount() const { return atlases_.size(); }
    // The atlas cached with a skeleton, or null.
    std::shared_ptr<engine::Atlas> atlasOf(const std::string& json) const;

private:
    struct Skeleton {
        engine::SkeletonDataPtr data;
        std::shared_ptr<engine::Atlas> atlas;
    };

    SkeletonManager() = default;
    const Skeleton* load(const std::string& json, const std::string& atlas);

    std::map<std::string, Skeleton> skeletons_;
    std::map<std::string, std::shared_ptr<engine::Atlas>> atlases_;
};
