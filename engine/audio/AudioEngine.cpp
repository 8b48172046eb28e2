/*
 * Forwards music and effect calls to the current backend, limiting volumes, pan and gain on the
 * way. The one instance is made on first use with a recording backend, which setBackend can
 * replace. The registration at the end lets a process-wide reset drop the instance.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/SingletonRegistry.h"

#include <algorithm>

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& instance() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioEngine* AudioEngine::getInstance() {
    auto& p = instance();
    // The constructor is private, so std::make_unique could not call it; plain new inside a member
    // can.
    if (!p) p.reset(new AudioEngine());
    return p.get();
}

void AudioEngine::resetInstance() { instance().reset(); }

// The old backend is destroyed by the move, so references got earlier from backend() or
// recording() must not be used afterwards. A null is refused because the other methods use
// backend_ unchecked.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) {
        logError("audio: a null backend was refused");
        return;
    }
    backend_ = std::move(backend);
}

// The cast gives null for another kind of backend, so callers must check the result once a host
// has installed its own.
RecordingAudioBackend* AudioEngine::recording() { return dynamic_cast<RecordingAudioBackend*>(backend_.get()); }

void AudioEngine::preloadBackgroundMusic(const std::string& path) { backend_->preloadMusic(path); }
void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) { backend_->playMusic(path, loop); }
void AudioEngine::stopBackgroundMusic(bool releaseData) { backend_->stopMusic(releaseData); }
void AudioEngine::pauseBackgroundMusic() { backend_->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { backend_->resumeMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is stored, so the getter agrees with what the backend was given: 1.7 is
    // kept and sent as 1.
    musicVolume_ = clamp01(volume);
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& path) { backend_->preloadEffect(path); }

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // Pan is limited to -1..1 and gain to 0..1, so a pan of 1.5 becomes 1; pitch goes through
    // unchanged.
    return backend_->playEffect(path, loop, pitch, std::clamp(pan, -1.0f, 1.0f), clamp01(gain));
}

void AudioEngine::stopEffect(unsigned id) { backend_->stopEffect(id); }
void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

} // namespace engine

// Dropped with every other singleton by the tests' reset of the whole process.
static const engine::SingletonRegistration registration{"engine::AudioEngine", engine::ResetRank::kAudio,
                                                        &engine::AudioEngine::resetInstance};
