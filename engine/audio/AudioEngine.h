#pragma once
// Background music and sound effects. One process-wide engine in front of a
// replaceable backend; until a host installs one, a RecordingAudioBackend is
// used, so calls are never lost and tests can read them back.
//
// Volumes are 0..1 and clamped. Effect ids are > 0; an id the backend no longer
// knows is ignored by stopEffect.

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

class RecordingAudioBackend;

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Drops the instance and its backend; the next getInstance starts fresh.
    static void resetInstance();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The backend when it is the recording one (the default), else null.
    RecordingAudioBackend* recording();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    void preloadEffect(const std::string& path);
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

private:
    AudioEngine();

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

} // namespace engine
