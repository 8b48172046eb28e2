/*
 * Puts the PvE scene's menus, dialogs, coin drops and wave banners on one layer and moves between
 * preparation and fight. init() creates the menus and dialogs and then has initLayers() build the
 * layers they are placed on. While the layer is on the scene, events drive the rest: a new wave
 * plays a banner, a currency drop sends a coin flying, and the settings event opens its dialog.
 * The menus hand over through the close callback of the preparation menu.
 */
#include "Classes/BattleScene/Hud/QMGameUILayer.h"

#include "Classes/BattleScene/Dialogs/QMGameEndDialog.h"
#include "Classes/BattleScene/Dialogs/QMGameSettingDialog.h"
#include "Classes/BattleScene/Menus/QMPveBattleMenu.h"
#include "Classes/BattleScene/Menus/QMPvePrepareMenu.h"
#include "Classes/BattleScene/Spawner/QMStageController.h"
#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/LocalEventPayloads.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "engine/app/actions/CallFunc.h"
#include "engine/app/actions/DelayTime.h"
#include "engine/app/actions/JumpBy.h"
#include "engine/app/actions/MoveTo.h"
#include "engine/app/actions/RemoveSelf.h"
#include "engine/app/actions/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <string>

namespace {

constexpr int kCoinSound = 151007;
// Holds both wave banners: "shoulinglaixi" for a boss and "dijibo", which carries the wave number.
constexpr const char* kBossJson = "spine/ui/shoulinglaixi.json";
constexpr const char* kBossAtlas = "spine/ui/shoulinglaixi.atlas";

} // namespace

QMGameUILayer* QMGameUILayer::create() { return engine::makeAutoreleased<QMGameUILayer>(); }

bool QMGameUILayer::init() {
    if (!engine::Layer::init()) return false;
    m_battleMenu = QMPveBattleMenu::create();
    m_endDialog = QMGameEndDialog::create();
    m_settingDialog = QMGameSettingDialog::create();
    m_prepareMenu = QMPvePrepareMenu::create();
    // Checked before anything is added, so the code below can use all four without testing them.
    if (!m_battleMenu || !m_endDialog || !m_settingDialog || !m_prepareMenu) return false;
    m_settingDialog->setMode(SETTING_MODE_BATTLE);

    // Has to come before the menus are added, since it creates m_menuLayer.
    if (!initLayers()) return false;
    // Added to this layer itself after the banner layer, so an open dialog draws above banners and
    // coins.
    addChild(m_endDialog);
    addChild(m_settingDialog);
    m_menuLayer->addChild(m_battleMenu);
    m_menuLayer->addChild(m_prepareMenu);
    // Closing the preparation always leads into the fight's menu.
    m_prepareMenu->setAfterCloseCallback([this] { m_battleMenu->open(); });
    return true;
}

// Called by initLayers() between the menu layer and the banner layer, so coins draw above the
// menus and below the banners.
void QMGameUILayer::addMiddleLayers() {
    m_dropLayer = engine::Layer::create();
    m_spareLayer = engine::Layer::create();
    addChild(m_dropLayer);
    addChild(m_spareLayer);
}

void QMGameUILayer::onEnter() {
    QMBattleUILayer::onEnter();
    ObserverCenter* hub = ObserverCenter::getInstance();
    hub->addObserver(this, &QMGameUILayer::onCreateDrops, EVENT_CREATE_DROPS);
    hub->addObserver(this, &QMGameUILayer::onOpenSettingDialog, EVENT_OPEN_SETTING_DIALOG);
    hub->addObserver(this, &QMGameUILayer::onNewWaveStart, EVENT_NEW_WAVE_START);
}

// Mirrors onEnter(): the own observers go first, then the base class leaves the scene.
void QMGameUILayer::onExit() {
    ObserverCenter* hub = ObserverCenter::getInstance();
    hub->removeObserver(this, EVENT_CREATE_DROPS);
    hub->removeObserver(this, EVENT_OPEN_SETTING_DIALOG);
    hub->removeObserver(this, EVENT_NEW_WAVE_START);
    QMBattleUILayer::onExit();
}

void QMGameUILayer::showPrepareUI() {
    m_battleMenu->close();
    m_prepareMenu->open();
}

// Does not open the battle menu itself; the callback set in init() does that when the preparation
// menu closes.
void QMGameUILayer::showBattleUI() {
    m_prepareMenu->close();
    playBattleStartAni();
}

void QMGameUILayer::showGameEndDialog(bool win) {
    // The result is set before the dialog opens, so it never opens with an earlier one.
    m_endDialog->setResult(win);
    m_endDialog->open();
}

void QMGameUILayer::showGameSettingDialog() { m_settingDialog->open(); }

void QMGameUILayer::onOpenSettingDialog(int, void*) { showGameSettingDialog(); }

void QMGameUILayer::playBattleStartAni() {
    playBanner("spine/ui/ui_kaishi.json", "spine/ui/ui_kaishi.atlas", "ui_kaishi");
}

void QMGameUILayer::playBossComingAni() { playBanner(kBossJson, kBossAtlas, "shoulinglaixi"); }

// The payload is a bool, true for a boss wave. False or no payload means an ordinary wave, whose
// banner is built here instead of through playBanner() because a number has to move with it.
void QMGameUILayer::onNewWaveStart(int, void* data) {
    if (data != nullptr && *static_cast<bool*>(data)) {
        playBossComingAni();
        return;
    }
    engine::SkeletonAnimation* banner = SkeletonManager::getInstance()->createAnimation(kBossJson, kBossAtlas);
    if (banner == nullptr) return;
    banner->setPosition(kBannerPosition);
    m_bannerLayer->addChild(banner);
    // The picture holds cells of 18 x 25 starting at '0', which suits the plain digits of a wave
    // index. Without a stage controller the number is 0.
    engine::Label* number = engine::Label::createWithCharMap("fonts/n9.png", 18, 25, '0');
    const QMStageController* spawner = QMGameState::getInstance()->stageController;
    number->setString(std::to_string(spawner ? spawner->getWaveIndex() : 0));
    // Invisible until the first "updataAni" step has placed it; otherwise it could show at the
    // layer's origin.
    number->setOpacity(0);
    number->setName("wave_number");
    m_bannerLayer->addChild(number);
    // The number rides on the banner's "bone5" and fades with "dijibo/guanka_a3".
    banner->schedule(
        [banner, number](float) {
            engine::Bone* bone = banner->findBone("bone5");
            engine::Slot* slot = banner->findSlot("dijibo/guanka_a3");
            // If the skeleton lacks either part, the number simply stands in the middle of the
            // banner, fully visible.
            if (bone == nullptr || slot == nullptr) {
                number->setPosition(banner->getPosition());
                number->setRotation(0.0f);
                number->setScale(1.0f);
                number->setOpacity(255);
                return;
            }
            // The label is a sibling of the banner, not its child, so the banner's position is
            // added: a bone at (100, 20) puts it at (740, 380).
            number->setPosition(banner->getPosition() + engine::Vec2(bone->x, bone->y));
            number->setRotation(bone->rotation);
            number->setScaleX(bone->scaleX);
            number->setScaleY(bone->scaleY);
            // Slot alpha runs from 0 to 1 and opacity from 0 to 255: 0.5 gives 127.
            number->setOpacity(static_cast<uint8_t>(255.0f * slot->color.a));
        },
        "updataAni");
    engine::TrackEntry* entry = banner->setAnimation(0, "dijibo", false);
    // The order matters: the per-frame step uses the number, so it is stopped before the number is
    // removed. The banner goes in a scheduled call with no delay, outside its own track callback.
    banner->setTrackCompleteListener(entry, [banner, number](engine::TrackEntry*) {
        banner->unschedule("updataAni");
        number->removeFromParent();
        banner->scheduleOnce([banner](float) { banner->removeFromParent(); }, 0.0f, "removeAni");
    });
}

void QMGameUILayer::onCreateDrops(int, void* data) {
    if (data == nullptr) return;
    const auto* drop = static_cast<CoinDropPayload*>(data);
    // Drops other than currency show nothing here.
    if (drop->mainType != REWARD_CURRENCY) return;
    engine::SkeletonAnimation* coin =
        SkeletonManager::getInstance()->createAnimation("spine/ui/prop_effect.json", "spine/ui/prop_effect.atlas");
    if (coin == nullptr) return;
    coin->setScale(0.5f);
    coin->setPosition(engine::Vec2(drop->x, drop->y));
    // Loops for the whole flight, so no animation end removes the coin; the last action does.
    coin->setAnimation(0, "jinbi", true);
    m_dropLayer->addChild(coin);
    // Takes 1.8 seconds in all: a hop of 0.4, a rest of 0.6 and a flight of 0.8. A drop at (300,
    // 200) lands at (320, 170) before it flies off.
    coin->runAction(engine::Sequence::create(engine::JumpBy::create(0.4f, engine::Vec2(20, -30), 50.0f, 1),
                                             engine::DelayTime::create(0.6f), engine::MoveTo::create(0.8f, kCoinTarget),
                                             engine::CallFunc::create([this] {
                                                 // Runs on arrival, so the label changes when the
                                                 // coin gets there and not when the drop is created.
                                                 // RemoveSelf comes after it because it takes away
                                                 // the node that runs the sequence.
                                                 m_battleMenu->refreshCoinLabel();
                                                 m_battleMenu->playRewardIconAni();
                                                 int sound = kCoinSound;
                                                 ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, &sound);
                                             }),
                                             engine::RemoveSelf::create()));
}
