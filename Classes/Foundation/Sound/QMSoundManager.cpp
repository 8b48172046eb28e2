/*
 * Receives sound and music events from the observer hub and turns them into audio engine calls.
 * The constructor registers one handler per event id and the destructor removes the same ids.
 * Handlers for playing look up a file by number and pass it to playBackgroundMusic() or
 * playEffect(), where the on/off flags are checked. The current track number is kept apart from
 * those flags, so music switched off and on again can find its track.
 */
#include "Classes/Foundation/Sound/QMSoundManager.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "Classes/Data/QMSingletons.h"

#include <utility>

namespace {

QMSoundManager*& slot() {
    static QMSoundManager* manager = nullptr;
    return manager;
}

// Deletes the manager at process exit.
struct Cleanup {
    ~Cleanup() { QMSoundManager::resetInstance(); }
};

const QMSoundManager::Track* findTrack(int id) {
    for (const auto& track : QMSoundManager::kTracks) {
        if (track.id == id) return &track;
    }
    return nullptr;
}

// The int a sound or music event points to; null (logged) without one.
const int* intPayload(int eventId, void* payload) {
    // Only logs; the null goes through the cast unchanged, so each caller must test the result
    // before reading it.
    if (!payload) engine::logError("sound: event %d came without its number", eventId);
    return static_cast<const int*>(payload);
}

} // namespace

QMSoundManager* QMSoundManager::getInstance() {
    if (!slot()) {
        // The hub is a function static too; touching it first makes it
        // outlive the clean-up, whose destructor reaches it.
        ObserverCenter::getInstance();
        static Cleanup cleanup;
        // The static clean-up above is built once but reads the slot at exit, so it also covers a
        // manager created again after resetInstance().
        slot() = new QMSoundManager();
    }
    return slot();
}

QMSoundManager* QMSoundManager::instanceIfExists() { return slot(); }

void QMSoundManager::resetInstance() {
    // The slot is emptied before the release, so code that runs during destruction no longer finds
    // the dying manager through instanceIfExists().
    if (QMSoundManager* manager = std::exchange(slot(), nullptr)) manager->release();
}

QMSoundManager::QMSoundManager() {
    auto* hub = ObserverCenter::getInstance();
    hub->addObserver(this, &QMSoundManager::onRequestPlaySound, EVENT_PLAY_SOUND);
    hub->addObserver(this, &QMSoundManager::onRequestPlayMusic, EVENT_PLAY_MUSIC);
    hub->addObserver(this, &QMSoundManager::onRequestStopMusic, EVENT_STOP_MUSIC);
    hub->addObserver(this, &QMSoundManager::onRequestStopEffect, EVENT_STOP_EFFECT);
    hub->addObserver(this, &QMSoundManager::onRequestEnableMusic, EVENT_ENABLE_MUSIC);
    hub->addObserver(this, &QMSoundManager::onRequestEnableSound, EVENT_ENABLE_SOUND);
    hub->addObserver(this, &QMSoundManager::onRequestDisableMusic, EVENT_DISABLE_MUSIC);
    hub->addObserver(this, &QMSoundManager::onRequestDisableSound, EVENT_DISABLE_SOUND);
}

QMSoundManager::~QMSoundManager() {
    auto* hub = ObserverCenter::getInstance();
    // Keep this list in step with the constructor: an id added there must be removed here too.
    for (int id : {EVENT_PLAY_SOUND, EVENT_PLAY_MUSIC, EVENT_STOP_MUSIC, EVENT_STOP_EFFECT, EVENT_ENABLE_MUSIC,
                   EVENT_ENABLE_SOUND, EVENT_DISABLE_MUSIC, EVENT_DISABLE_SOUND}) {
        hub->removeObserver(this, id);
    }
    // Matters when the last reference is dropped by something other than resetInstance(), which
    // has already cleared the slot. Without it the slot would point to a deleted object.
    if (slot() == this) slot() = nullptr;
}

void QMSoundManager::onRequestPlaySound(int eventId, void* payload) {
    const int* id = intPayload(eventId, payload);
    if (!id) return;
    const Sound_Info* sound = QMDataManager::getInstance()->m_SoundInfo->getInfoById(*id);
    if (!sound || sound->fileName.empty()) {
        engine::logWarning("sound: no sound %d in the sound table", *id);
        return;
    }
    // A table entry with fileName "hit" plays "sound/sound/hit.mp3" once. Whether sound is on is
    // checked in playEffect(), so an unknown id is logged even while sound is off.
    playEffect("sound/sound/" + sound->fileName + ".mp3", false, 1.0f, 0.0f, 1.0f);
}

void QMSoundManager::onRequestPlayMusic(int eventId, void* payload) {
    const int* track = intPayload(eventId, payload);
    if (!track) return;
    if (musicOn_ && *track != currentTrack_) {
        if (const Track* t = findTrack(*track)) playBackgroundMusic(t->file, t->loop);
    }
    // Stored even when nothing was started. With music off and track 1 requested, nothing plays
    // here, but currentTrack_ becomes 1 and onRequestEnableMusic() starts that track later.
    currentTrack_ = *track;
}

void QMSoundManager::onRequestStopMusic(int, void*) { stopBackgroundMusic(); }

void QMSoundManager::onRequestStopEffect(int, void*) { stopAllEffects(); }

void QMSoundManager::onRequestEnableMusic(int, void*) {
    // Must come before the call below, since playBackgroundMusic() does nothing while the flag is
    // false. The initial track number 0 matches no entry in kTracks, so enabling music before any
    // request stays silent.
    musicOn_ = true;
    const Track* track = findTrack(currentTrack_);
    if (track && track->loop) playBackgroundMusic(track->file, true);
}

void QMSoundManager::onRequestEnableSound(int, void*) { soundOn_ = true; }

void QMSoundManager::onRequestDisableMusic(int, void*) {
    // currentTrack_ is left alone so that enabling music again can start the same track.
    musicOn_ = false;
    stopBackgroundMusic();
}

void QMSoundManager::onRequestDisableSound(int, void*) {
    soundOn_ = false;
    stopAllEffects();
}

void QMSoundManager::playBackgroundMusic(const std::string& file, bool loop) {
    if (musicOn_) engine::AudioEngine::getInstance()->playBackgroundMusic(file, loop);
}

int QMSoundManager::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (!soundOn_) return -1;
    return static_cast<int>(engine::AudioEngine::getInstance()->playEffect(file, loop, pitch, pan, gain));
}

void QMSoundManager::stopBackgroundMusic() { engine::AudioEngine::getInstance()->stopBackgroundMusic(false); }

void QMSoundManager::stopAllEffects() { engine::AudioEngine::getInstance()->stopAllEffects(); }

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"QMSoundManager", QMSingletons::kFoundation,
                                                     &QMSoundManager::resetInstance};
