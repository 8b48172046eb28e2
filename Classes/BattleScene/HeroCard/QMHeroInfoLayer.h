#pragma once
// The full-screen presentation of one hero: its skeleton on a show stage,
// name, rarity, range and attack type, description and its three skills.
// The hero list opens it to show a hero not yet owned and to celebrate an
// unlock; the gacha opens it for a drawn hero with the unlock presentation.
//
//   auto* popup = QMHeroInfoLayer::create(heroId);
//   popup->playUnlockAni(alreadyOwned);          // optional, right after create
//   popup->setCloseCallBack([this] { ... });     // run by OK, before the popup leaves
//   scene->addChild(popup);
//
// The unlock presentation: the layout hidden and OK disabled while the unlock
// effect plays; its event "e_in" shows the layout and flashes the hero white,
// "e_shock" shakes the screen for the event's seconds; when the effect ends the
// layout's "open" animation plays out and OK is enabled. Until then a tap
// speeds the whole game up three times (not during the tutorial). The popup
// puts the game's speed and the camera back when it leaves early.
//
// A hero missing from the hero table gives an empty popup. Main thread only.

#include "engine/scene/Layer.h"

#include <functional>

namespace engine {
class ActionTimeline;
class Event;
class SkeletonAnimation;
class Sprite;
class Touch;
namespace ui {
class Button;
class TextBase;
} // namespace ui
} // namespace engine

struct Hero_Info;

class QMHeroInfoLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "ui/HeroInfoLayer.csb";
    static constexpr const char* kUnlockJson = "spine/ui/ui_gashponEffect.json";
    static constexpr const char* kUnlockAtlas = "spine/ui/ui_gashponEffect.atlas";
    static constexpr const char* kShowJson = "spine/ui/ui_heroShow.json";
    static constexpr const char* kShowAtlas = "spine/ui/ui_heroShow.atlas";
    static constexpr const char* kShowParticles = "particle/heroShow.plist";
    static constexpr float kHeroScale = 2.3f;
    static constexpr float kSpeedUp = 3.0f;
    static constexpr float kShakeSwing = 0.1f;
    static constexpr float kShakeAmplitude = 10.0f;

    static QMHeroInfoLayer* create(int heroId);
    bool init(int heroId);

    void playUnlockAni(bool alreadyOwned);
    void setCloseCallBack(std::function<void()> callback) { m_closeCallback = std::move(callback); }
    void shakeScreen(float seconds);
    void onClickBtnOk();
    void onTouchBegin();

    void onExit() override;

    int getHeroId() const { return m_heroId; }
    engine::Node* getRoot() const { return m_root; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }
    engine::ui::Button* getOkButton() const { return m_btnOk; }
    engine::SkeletonAnimation* getHeroSkeleton() const { return m_heroSkeleton; }
    engine::SkeletonAnimation* getUnlockEffect() const { return m_unlockEffect; }
    engine::SkeletonAnimation* getShowEffect() const { return m_showEffect; }
    engine::ui::TextBase* getTransText() const { return m_lblTrans; }
    engine::ui::TextBase* getSkillText(int i) const { return m_skillDesc[i]; }
    engine::Sprite* getSkillIcon(int i) const { return m_skillIcon[i]; }
    bool isShaking() const { return m_shaking; }
    bool isSpeedUpAllowed() const { return m_speedUpAllowed; }
    float getFlash() const { return m_flash; }

private:
    bool lookUpNodes();
    void fillHero(const Hero_Info& row);
    void onUnlockEvent(const std::string& name, float value);
    void onUnlockComplete();
    void startFlash();
    void updateFlash(float dt);
    void updateShake(float dt);
    void stopShake();
    void endSpeedUp();

    int m_heroId = 0;
    engine::Node* m_root = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    engine::Sprite* m_spRare = nullptr;
    engine::ui::TextBase* m_lblName = nullptr;
    engine::ui::TextBase* m_lblGrowth = nullptr;
    engine::ui::TextBase* m_lblTrans = nullptr;
    engine::Sprite* m_spRange = nullptr;
    engine::Sprite* m_spAtkType = nullptr;
    engine::ui::TextBase* m_lblDesc = nullptr;
    engine::Sprite* m_skillIcon[3] = {};
    engine::ui::TextBase* m_skillDesc[3] = {};
    engine::Node* m_nodeHero = nullptr;
    engine::ui::Button* m_btnOk = nullptr;
    engine::SkeletonAnimation* m_heroSkeleton = nullptr;
    engine::SkeletonAnimation* m_unlockEffect = nullptr;
    engine::SkeletonAnimation* m_showEffect = nullptr;
    std::function<void()> m_closeCallback;
    bool m_shaking = false;
    float m_flash = 1.0f;
    float m_shakeTimeLeft = 0.0f;
    float m_shakePhase = 0.0f;
    float m_shakeAngle = 0.0f;
    bool m_speedUpAllowed = false;
    // This popup raised the game's speed and has not put it back yet.
    bool spedUp_ = false;
};
