#pragma once
// The UI fixture with the whole sample data, this folder's role skeletons in
// front of the assets, fresh skeleton and shader caches, an empty player
// state and the game's speed at 1.

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "Classes/Foundation/UI/UiFixture.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/app/Scheduler.h"
#include "engine/layout/LayoutReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace herocardtest {

class HeroCardFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        uitest::UiFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(
            {QM_TESTS_DIR "/Classes/BattleScene/HeroCard/fixtures", QM_ASSETS_DIR});
        QMDataManager::getInstance()->preLoad();
        QMGuideState::setQuery(nullptr);
    }
    void TearDown() override {
        QMGuideState::setQuery(nullptr);
        uitest::UiFixture::TearDown();
    }

    static bool showsFrame(const engine::Sprite* sprite, const std::string& name) {
        const auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        return frame && sprite->getSpriteFrame() == frame;
    }
    float timeScale() const { return director->getScheduler()->getTimeScale(); }
};

} // namespace herocardtest
