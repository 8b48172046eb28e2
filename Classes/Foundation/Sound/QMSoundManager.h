#pragma once
// The one place that plays music and sound effects. Nobody calls it for that:
// the game raises local events and the manager, registered for them, drives
// the engine's audio engine.
//
//   int track = 2;
//   ObserverCenter::getInstance()->notify(EVENT_PLAY_MUSIC, &track);  // battle music, looped
//   int sound = 4;
//   ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, &sound);  // "sound/sound/" + fileName + ".mp3"
//
// Tracks: 1 the menu music and 2 the battle music (looped), 3 the victory and
// 4 the defeat tune (once). A track asked for again while it is the current
// one is not restarted; a track asked for while music is off is remembered,
// and EVENT_ENABLE_MUSIC starts it then when it loops. No volume is set.
//
// Made once by the loading screen, it lives until the process ends; events
// raised before it exists are not heard. Main thread only.

#include "engine/base/Ref.h"

#include <string>

class QMSoundManager : public engine::Ref {
public:
    struct Track {
        int id;
        const char* file;
        bool loop;
    };
    static constexpr Track kTracks[] = {
        {1, "sound/music/backgound.mp3", true},
        {2, "sound/music/battle.mp3", true},
        {3, "sound/music/win.mp3", false},
        {4, "sound/music/lose.mp3", false},
    };

    // Created on first use.
    static QMSoundManager* getInstance();
    // The manager when it has been created, else null.
    static QMSoundManager* instanceIfExists();
    // Drops the instance and its observers. For tests.
    static void resetInstance();

    ~QMSoundManager() override;

    void onRequestPlaySound(int eventId, void* payload);
    void onRequestPlayMusic(int eventId, void* payload);
    void onRequestStopMusic(int eventId, void* payload);
    void onRequestStopEffect(int eventId, void* payload);
    void onRequestEnableMusic(int eventId, void* payload);
    void onRequestEnableSound(int eventId, void* payload);
    void onRequestDisableMusic(int eventId, void* payload);
    void onRequestDisableSound(int eventId, void* payload);

    // Plays only while music is on.
    void playBackgroundMusic(const std::string& file, bool loop);
    // Plays only while sound is on; the engine's effect id, or -1.
    int playEffect(const std::string& file, bool loop, float pitch, float pan, float gain);
    // Keeps the music's data loaded.
    void stopBackgroundMusic();
    void stopAllEffects();

    int getCurrentTrack() const { return currentTrack_; }
    bool isMusicOn() const { return musicOn_; }
    bool isSoundOn() const { return soundOn_; }

private:
    QMSoundManager();

    int currentTrack_ = 0;
    bool musicOn_ = true;
    bool soundOn_ = true;
};
