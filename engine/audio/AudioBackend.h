#pragma once
// What the audio engine asks of a sound device. The desktop host and the tests
// use RecordingAudioBackend; a real device backend can replace it without the
// game noticing.

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    // releaseData: also forget the decoded music, so the next play loads it again.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    // Returns the id the effect plays under; ids are never reused.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace engine
