/*
 * Keeps parsed skeletons and atlases in two maps and builds animations from them. addSkeletonData
 * and createAnimation both go through load, which fills the maps and logs what fails;
 * createRoleAnimation first turns a table row into file paths, then calls createAnimation. The
 * Registration object at the end hands resetInstance to QMSingletons.
 */
#include "Classes/Foundation/Tools/SkeletonManager.h"

#include "Classes/Data/QMDataManager.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonJson.h"
#include "Classes/Data/QMSingletons.h"

namespace {

// A function-local static is built on first call, so the holder exists whenever getInstance or
// resetInstance needs it.
std::unique_ptr<SkeletonManager>& instance() {
    static std::unique_ptr<SkeletonManager> manager;
    return manager;
}

} // namespace

SkeletonManager* SkeletonManager::getInstance() {
    auto& manager = instance();
    if (!manager) manager.reset(new SkeletonManager());
    return manager.get();
}

// Pointers from getInstance and load dangle after this; the next getInstance starts with empty
// maps.
void SkeletonManager::resetInstance() { instance().reset(); }

// The result points into skeletons_. Inserting into a std::map does not move its elements, so it
// stays valid until resetInstance.
const SkeletonManager::Skeleton* SkeletonManager::load(const std::string& json, const std::string& atlasPath) {
    if (auto it = skeletons_.find(json); it != skeletons_.end()) return &it->second;

    std::shared_ptr<engine::Atlas> atlas;
    if (auto it = atlases_.find(atlasPath); it != atlases_.end()) {
        atlas = it->second;
    } else {
        atlas = engine::Atlas::load(atlasPath);
        if (!atlas) {
            engine::logError("skeletons: atlas \"%s\" of \"%s\" can not be loaded", atlasPath.c_str(), json.c_str());
            return nullptr;
        }
        // Stored before the JSON is tried: if that fails, the atlas stays cached and a retry reads
        // only the JSON again.
        atlases_.emplace(atlasPath, atlas);
    }
    engine::SkeletonDataPtr data = engine::SkeletonJson::load(json, 1.0f);
    if (!data) {
        engine::logError("skeletons: \"%s\" can not be loaded", json.c_str());
        return nullptr;
    }
    return &skeletons_.emplace(json, Skeleton{std::move(data), std::move(atlas)}).first->second;
}

engine::SkeletonDataPtr SkeletonManager::addSkeletonData(const std::string& json, const std::string& atlas) {
    const Skeleton* skeleton = load(json, atlas);
    return skeleton ? skeleton->data : nullptr;
}

engine::SkeletonAnimation* SkeletonManager::createAnimation(const std::string& json, const std::string& atlas) {
    const Skeleton* skeleton = load(json, atlas);
    if (!skeleton) return nullptr;
    return engine::makeAutoreleased<engine::SkeletonAnimation>(&engine::SkeletonAnimation::initWithData, skeleton->data,
                                                               skeleton->atlas);
}

engine::SkeletonAnimation* SkeletonManager::createRoleAnimation(int roleAniId) {
    const RoleAni_Info* role = QMDataManager::getInstance()->m_RoleAniInfo->getInfoById(roleAniId);
    if (!role || role->jsonFile.empty() || role->atlasFile.empty()) {
        engine::logError("skeletons: no role animation %d", roleAniId);
        return nullptr;
    }
    engine::SkeletonAnimation* animation =
        createAnimation(std::string(kRoleFolder) + role->jsonFile, std::string(kRoleFolder) + role->atlasFile);
    if (!animation) return nullptr;
    // Scale and flip go on the new animation, not the cached data, so rows naming the same files
    // can differ in both.
    animation->setScale(role->scale);
    animation->setFlipX(role->flipX);
    return animation;
}

// Only looks in the cache and never loads.
std::shared_ptr<engine::Atlas> SkeletonManager::atlasOf(const std::string& json) const {
    auto it = skeletons_.find(json);
    return it == skeletons_.end() ? nullptr : it->second.atlas;
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"SkeletonManager", QMSingletons::kFoundation,
                                                     &SkeletonManager::resetInstance};
