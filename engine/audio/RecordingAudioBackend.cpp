/*
 * Plays no sound: it appends each command to a list of calls and keeps just enough state to answer
 * whether music is playing. Playing, pausing, resuming and stopping move two flags, and looping
 * effects are tracked by id until stopped. callsOf reads the list back by operation name.
 */
#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

void RecordingAudioBackend::preloadMusic(const std::string& path) {
    calls_.push_back({.op = "preloadMusic", .path = path});
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    calls_.push_back({.op = "playMusic", .path = path, .loop = loop});
    music_ = path;
    musicLoop_ = loop;
    playing_ = true;
    // New music starts unpaused even if the previous music was paused.
    paused_ = false;
}

void RecordingAudioBackend::stopMusic(bool releaseData) {
    calls_.push_back({.op = "stopMusic", .release = releaseData});
    playing_ = false;
    paused_ = false;
    // The path of the last music stays after a plain stop and is forgotten when its data is
    // released.
    if (releaseData) music_.clear();
}

void RecordingAudioBackend::pauseMusic() {
    calls_.push_back({.op = "pauseMusic"});
    // A pause without music is logged but leaves the flag clear.
    if (playing_) paused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
    calls_.push_back({.op = "resumeMusic"});
    // playing_ is untouched, so a resume after stopMusic does not bring the music back.
    paused_ = false;
}

bool RecordingAudioBackend::isMusicPlaying() const { return playing_ && !paused_; }

void RecordingAudioBackend::setMusicVolume(float volume) { calls_.push_back({.op = "musicVolume", .gain = volume}); }

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    calls_.push_back({.op = "preloadEffect", .path = path});
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    unsigned id = nextId_++;
    calls_.push_back(
        {.op = "playEffect", .path = path, .loop = loop, .pitch = pitch, .pan = pan, .gain = gain, .id = id});
    // One-shot effects are not tracked, as nothing here marks their end.
    if (loop) looping_.insert(id);
    return id;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    calls_.push_back({.op = "stopEffect", .id = id});
    // Erasing an id that is not in the set does nothing, so one-shot and unknown ids are simply
    // logged.
    looping_.erase(id);
}

void RecordingAudioBackend::stopAllEffects() {
    calls_.push_back({.op = "stopAllEffects"});
    looping_.clear();
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    calls_.push_back({.op = "effectsVolume", .gain = volume});
}

// Returns copies in the order the calls were made; an operation that was never called gives an
// empty list.
std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::callsOf(const std::string& op) const {
    std::vector<Call> out;
    for (const Call& c : calls_) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

} // namespace engine
