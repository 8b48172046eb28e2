/*
 * Loads assets as a chain in which a finished one starts the next: loadTexture and its callback
 * work through the pictures, loadSpine and its callback through the skeletons, and loadSoud then
 * takes one sound per scheduled tick. The chain itself touches no widget; it advances three
 * counters, which are also the indexes of the next rows. update polls their sum, together with the
 * reply count of the server logic, moves the bar and makes the change to the main menu once loaded
 * equals total. Leaving the scene then sends the sound settings out as notifications.
 */
#include "Classes/Screens/Loading/QMLoadingScene.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Foundation/Sound/QMSoundManager.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/QMTimeManager.h"
#include "Classes/Screens/Guide/QMGuideManager.h"
#include "engine/app/Director.h"
#include "engine/app/actions/DelayTime.h"
#include "engine/app/actions/EaseSineOut.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/RemoveSelf.h"
#include "engine/app/actions/ScaleTo.h"
#include "engine/app/actions/Sequence.h"
#include "engine/app/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"

namespace {

QMPreloadConfig* preload() { return QMDataManager::getInstance()->m_PreloadConfig.get(); }

} // namespace

QMLoadingScene* QMLoadingScene::createScene() { return engine::makeAutoreleased<QMLoadingScene>(); }

bool QMLoadingScene::init() {
    if (!engine::Scene::init()) {
        return false;
    }
    setName("LoadingScene");
    root_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!root_) {
        return false;
    }
    addChild(root_);
    LayoutNodes nodes(root_, kLayoutFile);
    spinner_ = nodes.find("LoadingSp");
    startButton_ = nodes.find<engine::ui::Button>("StartBt");
    barFrame_ = nodes.find("LoadingBarBottom");
    if (barFrame_) {
        bar_ = nodes.find<engine::ui::LoadingBar>("LoadingBarSp", barFrame_);
    }
    // Reset, the button handler and update use these nodes without a null check, so init has to
    // fail here when one is missing.
    if (!nodes.complete()) {
        return false;
    }
    startButton_->addClickEventListener([this](engine::Ref* sender) { OnStartGameBt(sender); });
    Reset();
    OnLoad();
    installClickEffect();
    return true;
}

void QMLoadingScene::Reset() {
    startButton_->setVisible(false);
    barFrame_->setVisible(true);
    spinner_->setVisible(true);
    bar_->setPercent(0);
}

void QMLoadingScene::OnLoad() { startLoad(); }

void QMLoadingScene::startLoad() {
    lastCount_ = -1;
    picturesLoaded_ = skeletonsLoaded_ = soundsLoaded_ = 0;
    // Without a preload config the totals keep their initial 0, so all three stages end at once
    // and the rows are not asked for; progress then depends on the replies alone.
    if (QMPreloadConfig* config = preload()) {
        picturesTotal_ = static_cast<int>(config->getPlistLoadGroup(kPreloadGroup).size());
        skeletonsTotal_ = static_cast<int>(config->getSpineLoadGroup(kPreloadGroup).size());
        soundsTotal_ = static_cast<int>(config->getSoundLoadGroup(kPreloadGroup).size());
    }
    loadTexture();
    scheduleUpdate();
}

void QMLoadingScene::loadTexture() {
    // An empty or finished picture group passes straight on to the skeletons.
    if (picturesLoaded_ >= picturesTotal_) {
        loadSpine();
        return;
    }
    // The row is copied because the callback needs its file names after this method has returned.
    // The callback also holds a reference to the scene, so the scene outlives a load still under
    // way.
    const PreloadPlistConfig row = *preload()->getPlistLoadGroup(kPreloadGroup)[static_cast<size_t>(picturesLoaded_)];
    engine::RefPtr<QMLoadingScene> self(this);
    engine::TextureCache::getInstance()->addImageAsync(row.pngFile, [self, row](engine::Texture2D* texture) {
        // The sprite frames are registered before the callback counts the picture, so a counted
        // picture already has its plist processed.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(row.plistFile, row.pngFile);
        self->loadTextureCallBack(texture);
    });
}

// The texture is ignored: the count moves on whatever was passed, and the next loadTexture call
// reads the following row.
void QMLoadingScene::loadTextureCallBack(engine::Texture2D*) {
    ++picturesLoaded_;
    loadTexture();
}

// Works as loadTexture does, with skeletonsLoaded_ as the row index; the skeleton data is added
// once its picture has come back. When the group is finished, the sounds follow.
void QMLoadingScene::loadSpine() {
    if (skeletonsLoaded_ >= skeletonsTotal_) {
        loadSoud();
        return;
    }
    const PreloadSpineConfig row = *preload()->getSpineLoadGroup(kPreloadGroup)[static_cast<size_t>(skeletonsLoaded_)];
    engine::RefPtr<QMLoadingScene> self(this);
    engine::TextureCache::getInstance()->addImageAsync(row.pngFile, [self, row](engine::Texture2D* texture) {
        SkeletonManager::getInstance()->addSkeletonData(row.jsonFile, row.atlasFile);
        self->loadSpineTextureCallBack(texture);
    });
}

void QMLoadingScene::loadSpineTextureCallBack(engine::Ref*) {
    ++skeletonsLoaded_;
    loadSpine();
}

void QMLoadingScene::loadSoud() {
    // With no sounds nothing is scheduled, and the counters are already at their final values.
    if (soundsLoaded_ >= soundsTotal_) {
        return;
    }
    // One sound per tick spreads the preloading over several frames, so the bar can move in
    // between; three sounds take three ticks. The key must match the one given to unschedule
    // below.
    schedule(
        [this](float) {
            const auto& rows = preload()->getSoundLoadGroup(kPreloadGroup);
            if (soundsLoaded_ < static_cast<int>(rows.size())) {
                const PreloadSoundConfig& row = *rows[static_cast<size_t>(soundsLoaded_)];
                // A row of another type preloads nothing but is still counted below; otherwise the
                // total could not be reached.
                if (row.type == 1) {
                    engine::AudioEngine::getInstance()->preloadBackgroundMusic(row.file);
                } else if (row.type == 2) {
                    engine::AudioEngine::getInstance()->preloadEffect(row.file);
                }
            }
            ++soundsLoaded_;
            if (soundsLoaded_ >= soundsTotal_) {
                unschedule("loadSound");
            }
        },
        "loadSound");
}

// Assets and replies weigh the same: 6 pictures, 2 skeletons, 1 sound and 3 replies make 12.
// getTotal has to add up the same four parts, since update compares the two for equality.
int QMLoadingScene::getLoaded() const {
    return picturesLoaded_ + skeletonsLoaded_ + soundsLoaded_ + QMServerLogic::getInstance()->getNetDataCount();
}

int QMLoadingScene::getTotal() const {
    return picturesTotal_ + skeletonsTotal_ + soundsTotal_ + QMServerLogic::getInstance()->getNetDataCountTotal();
}

void QMLoadingScene::update(float) {
    const int loaded = getLoaded();
    if (loaded == lastCount_) {
        return;
    }
    const int total = getTotal();
    // 30 of 40 gives 75 percent; a total of 0 shows a full bar instead of dividing by zero.
    bar_->setPercent(total > 0 ? static_cast<float>(loaded) * 100.0f / static_cast<float>(total) : 100.0f);
    // The power timer and the tutorial position are set up before the main menu opens.
    // Unscheduling the update keeps this branch from running again on a later frame.
    if (loaded == total) {
        done_ = true;
        QMTimeManager::getInstance()->start();
        QMGuideManager::getInstance()->load();
        barFrame_->setVisible(false);
        spinner_->setVisible(false);
        unscheduleUpdate();
        QMUIManager::getInstance()->EnterMainMenu();
    }
    lastCount_ = loaded;
}

void QMLoadingScene::OnStartGameBt(engine::Ref*) { QMUIManager::getInstance()->EnterMainMenu(); }

void QMLoadingScene::onExit() {
    engine::Scene::onExit();
    initSoundManager();
}

void QMLoadingScene::initSoundManager() {
    // The result is dropped; the call is there so that the manager exists before the notifications
    // below go out.
    QMSoundManager::getInstance();
    ObserverCenter* center = ObserverCenter::getInstance();
    QMUserSetting* setting = QMUserSetting::getInstance();
    center->notify(setting->musicOn ? EVENT_ENABLE_MUSIC : EVENT_DISABLE_MUSIC);
    center->notify(setting->soundOn ? EVENT_ENABLE_SOUND : EVENT_DISABLE_SOUND);
    // The track is passed as a pointer to a local variable, so an observer has to read it during
    // the call. It goes out after the music and sound switches, so those are already set when the
    // track is requested.
    int track = 1;
    center->notify(EVENT_PLAY_MUSIC, &track);
}

void QMLoadingScene::installClickEffect() {
    // The static reference outlives the scene that installed the listener; a listener that is no
    // longer registered is replaced by a new one.
    static engine::RefPtr<engine::EventListenerTouchOneByOne> listener;
    if (listener && listener->isRegistered()) {
        return; // a later loading scene adds none
    }
    listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch* touch, engine::Event*) {
        showClickEffect(touch);
        return false; // the touch goes on to everything else
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener.get(), -1);
}

void QMLoadingScene::showClickEffect(engine::Touch* touch) {
    engine::Director* director = engine::Director::getInstance();
    engine::Node* notify = director->getNotificationNode();
    if (!notify || !touch) {
        return;
    }
    engine::Sprite* mark = engine::Sprite::create(kClickPicture);
    if (!mark) {
        return;
    }
    mark->setPosition(touch->getLocation());
    mark->setScale(0);
    notify->addChild(mark);
    // Scaling lasts 0.5 s and the inner sequence 0.3 + 0.2 = 0.5 s, so both end together and the
    // mark is then removed. The ease bends the time of both: fading starts when the eased progress
    // passes 0.6, which comes sooner than 0.3 s after the touch.
    mark->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::Spawn::create(
            engine::ScaleTo::create(0.5f, 1.0f),
            engine::Sequence::create(engine::DelayTime::create(0.3f), engine::FadeOut::create(0.2f)))),
        engine::RemoveSelf::create(true)));
}
