/*
 * Sends sound and music events through the observer hub and checks which calls the sound manager
 * makes on the audio engine. A recording backend notes each call, and the tests read that list
 * back instead of listening to anything. The manager hears events only while it exists, so a test
 * creates it before raising the first one. Hub, engine and manager are process-wide, so they are
 * reset before and after each test.
 */
#include "support/ProcessState.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Sound/QMSoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sample sound table (sound 4 is "hit"), a fresh hub, audio engine and
// manager.
class Sound : public ::testing::Test {
protected:
    // The reset comes first, because the recording backend has to be taken from the engine that
    // the test will use. The sound table is loaded before any event, as effects are looked up in
    // it by number.
    void SetUp() override {
        resetAll();
        engine::FileUtils::getInstance()->setSearchPaths({QM_ASSETS_DIR});
        ASSERT_TRUE(QMDataManager::getInstance()->m_SoundInfo->ReadInfoFromJsonFile("data/SD_Sound.json"));
        audio = engine::AudioEngine::getInstance()->recording();
        ASSERT_NE(audio, nullptr);
    }
    void TearDown() override { resetAll(); }

    static void resetAll() { enginetest::resetProcessState(); }

    static void raise(int event) { ObserverCenter::getInstance()->notify(event); }
    // The payload is the address of a parameter, valid just for the duration of the call, so an
    // observer has to read it before notify returns.
    static void raise(int event, int value) { ObserverCenter::getInstance()->notify(event, &value); }

    // The music calls so far, as "play <file> loop|once" and "stop".
    std::vector<std::string> music() const {
        // Keeps the order of the calls and leaves out those that are not about music. A stop that
        // also releases gets its own text, so an expected "stop" proves that nothing was released.
        std::vector<std::string> out;
        for (const auto& c : audio->calls()) {
            if (c.op == "playMusic") out.push_back("play " + c.path + (c.loop ? " loop" : " once"));
            if (c.op == "stopMusic") out.push_back(c.release ? "stop and release" : "stop");
        }
        return out;
    }

    // Belongs to the audio engine; the fixture does not delete it.
    engine::RecordingAudioBackend* audio = nullptr;
};

// One event of a scenario. The track is sent for EVENT_PLAY_MUSIC alone; for other events it is
// ignored and the event goes out without a payload.
struct Step {
    int event;
    int track; // the payload of EVENT_PLAY_MUSIC
};

// A scenario: the events in order, the music calls they must cause, and the track that must be
// current after the last one. The track is checked apart from the calls because it can change
// without any sound.
struct MusicCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> music;
    int currentTrack;
};

const std::string kMenu = "play sound/music/backgound.mp3 loop";
const std::string kBattle = "play sound/music/battle.mp3 loop";
const std::string kWin = "play sound/music/win.mp3 once";
const std::string kLose = "play sound/music/lose.mp3 once";

class SoundMusic : public Sound, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(SoundMusic, PlaysWhatTheEventsAskFor) {
    // Called for its effect: it creates the manager, which registers for the events. Without it
    // the steps would reach nobody.
    QMSoundManager::getInstance();
    for (const Step& step : GetParam().steps) {
        if (step.event == EVENT_PLAY_MUSIC) {
            raise(step.event, step.track);
        } else {
            raise(step.event);
        }
    }
    EXPECT_EQ(music(), GetParam().music);
    EXPECT_EQ(QMSoundManager::getInstance()->getCurrentTrack(), GetParam().currentTrack);
}

// The cases separate what is current from what is playing. With music off, asking for track 2
// makes no call but makes it current, so switching on plays battle. Track 3 is remembered in the
// same way, yet as a play-once tune it is not started later. Stopping leaves track 2 current, so
// asking for 2 again gives just the first play and the stop.
INSTANTIATE_TEST_SUITE_P(
    Sound, SoundMusic,
    ::testing::Values(
        MusicCase{"TheBattleMusicAskedTwiceStartsOnce", {{EVENT_PLAY_MUSIC, 2}, {EVENT_PLAY_MUSIC, 2}}, {kBattle}, 2},
        MusicCase{"EveryTrackWithItsLoop",
                  {{EVENT_PLAY_MUSIC, 1}, {EVENT_PLAY_MUSIC, 2}, {EVENT_PLAY_MUSIC, 3}, {EVENT_PLAY_MUSIC, 4}},
                  {kMenu, kBattle, kWin, kLose},
                  4},
        MusicCase{"ALoopingTrackAskedWhileOffStartsWhenMusicComesOn",
                  {{EVENT_DISABLE_MUSIC, 0}, {EVENT_PLAY_MUSIC, 2}, {EVENT_ENABLE_MUSIC, 0}},
                  {"stop", kBattle},
                  2},
        MusicCase{"ATuneAskedWhileOffIsNeverResumed",
                  {{EVENT_DISABLE_MUSIC, 0}, {EVENT_PLAY_MUSIC, 3}, {EVENT_ENABLE_MUSIC, 0}},
                  {"stop"},
                  3},
        MusicCase{"ATuneIsNotRepeatedButTheMenuMusicFollows",
                  {{EVENT_PLAY_MUSIC, 3}, {EVENT_PLAY_MUSIC, 3}, {EVENT_PLAY_MUSIC, 1}},
                  {kWin, kMenu},
                  1},
        MusicCase{
            "AnUnknownTrackPlaysNothingYetBecomesCurrent", {{EVENT_PLAY_MUSIC, 5}, {EVENT_ENABLE_MUSIC, 0}}, {}, 5},
        MusicCase{"SwitchingMusicBackOnRestartsTheLoopingTrack",
                  {{EVENT_PLAY_MUSIC, 1}, {EVENT_DISABLE_MUSIC, 0}, {EVENT_ENABLE_MUSIC, 0}},
                  {kMenu, "stop", kMenu},
                  1},
        MusicCase{"StopKeepsTheTrackCurrentSoTheSameTrackDoesNotRestart",
                  {{EVENT_PLAY_MUSIC, 2}, {EVENT_STOP_MUSIC, 0}, {EVENT_PLAY_MUSIC, 2}},
                  {kBattle, "stop"},
                  2}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Sound, EffectsPlayOnceFromTheSoundTableWhileSoundIsOn) {
    QMSoundManager::getInstance();
    raise(EVENT_PLAY_SOUND, 4);
    auto played = audio->callsOf("playEffect");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].path, "sound/sound/hit.mp3");
    EXPECT_FALSE(played[0].loop);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(played[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(played[0].gain, 1.0f);

    // Switching sound off also silences effects that are already running, which costs one
    // stopAllEffects call.
    raise(EVENT_DISABLE_SOUND);
    EXPECT_EQ(audio->callsOf("stopAllEffects").size(), 1u);
    raise(EVENT_PLAY_SOUND, 4);
    raise(EVENT_ENABLE_SOUND);
    // The effect asked for while sound was off is dropped, not queued: switching back on leaves
    // the count at 1, and a new request makes it 2.
    EXPECT_EQ(audio->callsOf("playEffect").size(), 1u);
    raise(EVENT_PLAY_SOUND, 4);
    EXPECT_EQ(audio->callsOf("playEffect").size(), 2u);

    raise(EVENT_STOP_EFFECT);
    EXPECT_EQ(audio->callsOf("stopAllEffects").size(), 2u);
}

// A number outside the table and a null payload must both end without an audio call. The unknown
// number is logged so that it can be traced, and the null music request leaves the current track
// at 0.
TEST_F(Sound, AMissingSoundOrAMissingNumberPlaysNothing) {
    QMSoundManager::getInstance();
    engine::LogCapture log;
    raise(EVENT_PLAY_SOUND, 987654);
    ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, nullptr);
    ObserverCenter::getInstance()->notify(EVENT_PLAY_MUSIC, nullptr);
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_TRUE(log.contains("987654"));
    EXPECT_EQ(QMSoundManager::getInstance()->getCurrentTrack(), 0);
}

TEST_F(Sound, TheWrappersHonourTheSwitches) {
    QMSoundManager* sound = QMSoundManager::getInstance();
    // A started effect returns a positive id, a refused one -1. This one loops, so it would still
    // be playing below if switching sound off did not stop it.
    EXPECT_GT(sound->playEffect("sound/sound/hit.mp3", true, 1, 0, 1), 0);
    raise(EVENT_DISABLE_SOUND);
    EXPECT_EQ(sound->playEffect("sound/sound/hit.mp3", false, 1, 0, 1), -1);
    EXPECT_TRUE(audio->playingEffects().empty());

    raise(EVENT_DISABLE_MUSIC);
    // Switching music off has itself recorded a stop, so the list is emptied to show that the
    // refused play adds nothing.
    audio->clearCalls();
    sound->playBackgroundMusic("sound/music/battle.mp3", true);
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_FALSE(sound->isMusicOn());
    EXPECT_FALSE(sound->isSoundOn());
}

TEST_F(Sound, ItHearsTheEightEventsOnlyWhileItExists) {
    const std::vector<int> events = {EVENT_PLAY_SOUND,   EVENT_PLAY_MUSIC,    EVENT_STOP_MUSIC,   EVENT_STOP_EFFECT,
                                     EVENT_ENABLE_MUSIC, EVENT_DISABLE_MUSIC, EVENT_ENABLE_SOUND, EVENT_DISABLE_SOUND};
    // Raised before the manager exists. The query right after it must not create one, and the
    // request is not kept for later: the new manager starts with track 0.
    raise(EVENT_PLAY_MUSIC, 1);
    EXPECT_EQ(QMSoundManager::instanceIfExists(), nullptr);
    EXPECT_TRUE(audio->calls().empty());

    QMSoundManager* sound = QMSoundManager::getInstance();
    EXPECT_EQ(sound->getCurrentTrack(), 0);
    EXPECT_TRUE(sound->isMusicOn());
    EXPECT_TRUE(sound->isSoundOn());
    // Exactly one observer per event: a second registration would handle each request twice.
    for (int id : events) EXPECT_EQ(ObserverCenter::getInstance()->observerCount(id), 1u) << id;

    QMSoundManager::resetInstance();
    // The hub outlives the manager, so a registration left behind would point to a destroyed
    // object at the next event.
    for (int id : events) EXPECT_EQ(ObserverCenter::getInstance()->observerCount(id), 0u) << id;
    raise(EVENT_PLAY_MUSIC, 1);
    EXPECT_TRUE(audio->calls().empty());
}

} // namespace
