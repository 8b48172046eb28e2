/*
 * Exercises music and effect control through the shared audio engine and reads the outcome back
 * from its recording backend. The engine is a process-wide instance, so the fixture resets the
 * process state before and after each test. The tests check both the state the engine reports and
 * the list of calls the backend received, with their arguments.
 */
#include "support/ProcessState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"

#include <gtest/gtest.h>

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    // Without this reset, calls recorded by an earlier test would upset the exact call counts
    // expected below.
    void SetUp() override { enginetest::resetProcessState(); }
    void TearDown() override { enginetest::resetProcessState(); }
    engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }
    // Dereferenced without a check, so these tests need the engine to be running on the recording
    // backend.
    engine::RecordingAudioBackend& rec() { return *audio().recording(); }
};

TEST_F(AudioEngineTest, MusicPlaysPausesResumesAndStops) {
    audio().playBackgroundMusic("sound/music/battle.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(rec().currentMusic(), "sound/music/battle.mp3");
    EXPECT_TRUE(rec().musicLoops());

    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(rec().currentMusic(), "sound/music/battle.mp3") << "stop without release keeps the data";
    // The music has already stopped, yet the call still reaches the backend, because its release
    // flag is what drops the data. That is why two stopMusic calls are recorded, with false and
    // then true.
    audio().stopBackgroundMusic(true);
    EXPECT_EQ(rec().currentMusic(), "");

    auto stops = rec().callsOf("stopMusic");
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_FALSE(stops[0].release);
    EXPECT_TRUE(stops[1].release);
}

TEST_F(AudioEngineTest, EffectsGetDistinctIdsAndOnlyLoopingOnesKeepPlaying) {
    unsigned a = audio().playEffect("sound/sound/hit.mp3");
    // The arguments after the loop flag are pitch, pan and gain, in that order, as the recorded
    // call confirms. The one-shot effect above is not listed as playing even straight after its
    // start.
    unsigned b = audio().playEffect("sound/sound/wind.mp3", true, 1.5f, -0.5f, 0.25f);
    EXPECT_GT(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(rec().playingEffects(), (std::set<unsigned>{b}));

    auto plays = rec().callsOf("playEffect");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].path, "sound/sound/wind.mp3");
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(plays[1].pan, -0.5f);
    EXPECT_FLOAT_EQ(plays[1].gain, 0.25f);

    audio().stopEffect(b);
    EXPECT_TRUE(rec().playingEffects().empty());
    audio().stopEffect(9999); // unknown ids are harmless
}

TEST_F(AudioEngineTest, StopAllEffectsEndsLoopsAndVolumesAreClamped) {
    audio().playEffect("a.mp3", true);
    audio().playEffect("b.mp3", true);
    audio().stopAllEffects();
    EXPECT_TRUE(rec().playingEffects().empty());

    // Volumes are held between 0 and 1, so 3 becomes 1 and -1 becomes 0.
    audio().setEffectsVolume(3.0f);
    audio().setBackgroundMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
}

TEST_F(AudioEngineTest, PreloadsAreRecordedInOrder) {
    audio().preloadBackgroundMusic("sound/music/backgound.mp3");
    audio().preloadEffect("sound/sound/click.mp3");
    // Exactly two calls, so nothing else may reach the backend between the fixture's reset and
    // this point.
    ASSERT_EQ(rec().calls().size(), 2u);
    EXPECT_EQ(rec().calls()[0].op, "preloadMusic");
    EXPECT_EQ(rec().calls()[1].path, "sound/sound/click.mp3");
}

} // namespace
