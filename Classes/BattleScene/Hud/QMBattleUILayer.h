#pragma once
// What the HUD layers of both battle scenes share: the number layer and the
// menu layer (in that order, so floating numbers draw below the menus), the
// banner layer on top, the floating numbers of hits and heals
// (EVENT_CREATE_NUMS, observed while on the scene) and one-shot banners.
//
// Floating numbers: damage 0 normal ("fonts/n3.png"), 1 critical
// ("fonts/n1.png", scale 2), 2 dodged (the picture "fonts/n4.png"); healing
// style 0 ("fonts/n2.png"); anything else shows nothing. The plain digits'
// scale is the HUD's own (kPlainDigitScale of each subclass). Main thread only.

#include "engine/scene/Layer.h"

namespace engine {
class SkeletonAnimation;
}

class QMBattleUILayer : public engine::Layer {
public:
    static constexpr engine::Vec2 kBannerPosition{640.0f, 360.0f};

    void onCreateNums(int eventId, void* data);

    void onEnter() override;
    void onExit() override;

    engine::Node* getNumberLayer() const { return m_numberLayer; }
    engine::Node* getMenuLayer() const { return m_menuLayer; }
    engine::Node* getBannerLayer() const { return m_bannerLayer; }

protected:
    // Creates the three layers and adds the number layer, the menu layer,
    // what addMiddleLayers adds, then the banner layer.
    bool initLayers();
    virtual void addMiddleLayers() {}
    // The scale of normal damage and healing digits.
    virtual float plainDigitScale() const = 0;

    // A skeleton on the banner layer at kBannerPosition playing `animation`
    // once; it removes itself when done unless `keep`. Null when the files
    // do not load.
    engine::SkeletonAnimation* playBanner(const char* json, const char* atlas, const char* animation,
                                          bool keep = false);

    engine::Layer* m_numberLayer = nullptr;
    engine::Layer* m_menuLayer = nullptr;
    engine::Layer* m_bannerLayer = nullptr;
};
