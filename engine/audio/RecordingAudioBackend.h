#pragma once
// An audio backend that plays nothing and writes down every call, in order.
// Music "plays" from playMusic until stopMusic; a looping effect "plays" until
// it is stopped, a one-shot effect counts as finished at once.

#include "engine/audio/AudioBackend.h"

#include <set>
#include <string>
#include <vector>

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string op; // "preloadMusic", "playMusic", "stopMusic", "pauseMusic", "resumeMusic",
            // "musicVolume", "preloadEffect", "playEffect", "stopEffect",
            // "stopAllEffects", "effectsVolume"
        std::string path; // file, where the call names one
        bool loop = false;
        float pitch = 1.0f, pan = 0.0f, gain = 1.0f; // playEffect; volume calls keep theirs in gain
        unsigned id = 0; // playEffect's answer, stopEffect's argument
        bool release = false; // stopMusic
    };

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    const std::vector<Call>& calls() const { return calls_; }
    // Calls of one kind, in order.
    std::vector<Call> callsOf(const std::string& op) const;
    void clearCalls() { calls_.clear(); }

    const std::string& currentMusic() const { return music_; }
    bool musicLoops() const { return musicLoop_; }
    bool musicPaused() const { return paused_; }
    // Looping effects still running.
    const std::set<unsigned>& playingEffects() const { return looping_; }

private:
    std::vector<Call> calls_;
    std::string music_;
    bool musicLoop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    unsigned nextId_ = 1;
    std::set<unsigned> looping_;
};

} // namespace engine
