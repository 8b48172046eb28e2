#pragma once
// The UI fixture with fresh picture, frame and layout caches, the sample
// hero and equipment tables, and an empty player state.

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Foundation/UI/UiFixture.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/TextureCache.h"

namespace widgettest {

class WidgetFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        uitest::UiFixture::SetUp();
        QMDataManager::getInstance()->m_HeroInfo->load();
        QMDataManager::getInstance()->m_EquipmentInfo->load();
    }

    // A picture of that width (and height) under the file name, as if read.
    static void fakePicture(const std::string& file, int width) {
        auto texture = engine::RefPtr<engine::Texture2D>::adopt(new engine::Texture2D());
        texture->initEmpty(file, width, width, engine::Texture2D::PixelFormat::Default);
        engine::TextureCache::getInstance()->addTexture(texture.get(), file);
    }

    static engine::SpriteFrame* frameNamed(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
};

} // namespace widgettest
