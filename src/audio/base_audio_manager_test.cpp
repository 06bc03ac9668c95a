/*
 * Checks the three music fades on a bare component, apart from the game's own audio classes. SetUp
 * loads a one-object scene and makes a looping player; a fade test then sets a channel level,
 * starts a fade, moves game time on with Run and reads the channel back in decibels or as a linear
 * volume. The Run calls of a test add up, so changing one shifts the moment of the checks after
 * it. Checks sit just before and just after a fade's turning points, which leaves a little room
 * for rounding of frame times.
 */
#include "audio/base_audio_manager.h"

#include <gtest/gtest.h>

#include "audio/test_support.h"

namespace ZeltAudio {
namespace {

using Kelo::Platform::LinearToDecibels;
using testing::AudioTest;
using testing::json;

// The fades on their own: a bare audio component whose players the test makes.
class FadeProbe : public BaseAudioManager {
 public:
  using BaseAudioManager::CreateSource;
};

// The player loops, so when a test finds it no longer playing, a fade stopped it and the clip did
// not simply run out.
class FadeTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    // The scene names the component by this string, so the type must be registered before the
    // scene is loaded.
    engine.registry().Register<FadeProbe>("FadeProbe");
    LoadScene(json::array({{{"name", "Audio"}, {"components", {{{"type", "FadeProbe"}}}}}}));
    probe = &Get<FadeProbe>("Audio");
    music = &probe->CreateSource("MusicVolume");
    music->SetClip(probe->FindClip("neutral"));
    music->SetLoop(true);
  }

  FadeProbe* probe = nullptr;
  // Owned by the probe, which keeps its players in place until it goes; both pointers are
  // borrowed.
  AudioSource* music = nullptr;
};

TEST_F(FadeTest, FadeInWaitsThenSilencesStartsThePlayerAndRampsToTheStoredVolume) {
  preferences.SetFloat("musicVolume", 0.4f);
  // A level that is neither silence nor the target, so a fade that touched the channel too early
  // would show.
  mixer.SetVolume("MusicVolume", -3);
  probe->StartFade(probe->FadeInMusic(*music, "MusicVolume", 2, 0.5f));

  Run(0.49);
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), -3) << "untouched while it waits";
  Run(0.01);
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), -80);
  EXPECT_TRUE(music->startPending());
  Run(0.09);
  EXPECT_FALSE(music->isPlaying()) << "starts 0.1 s after the wait";
  Run(0.01);
  EXPECT_TRUE(music->isPlaying());

  // 0.4 / 2 s per second: 0.2 one second into the ramp.
  Run(0.9);
  // The ramp counts from the silence at 0.5 s, not from the player's start at 0.6 s. The runs so
  // far add up to 1.5 s, so one second of ramp has passed.
  EXPECT_NEAR(Linear("MusicVolume"), 0.2f, 0.003f);
  Run(0.99);
  EXPECT_LT(Linear("MusicVolume"), 0.4f);
  EXPECT_EQ(probe->runningFades(), 1u);
  Run(0.03);
  EXPECT_NEAR(Decibels("MusicVolume"), LinearToDecibels(0.4f), 1e-4) << "ends on the target";
  EXPECT_EQ(probe->runningFades(), 0u);
}

TEST_F(FadeTest, FadeInTargetsJumpWhenNothingIsAudibleOrTheDurationIsZero) {
  struct Case {
    const char* name;
    float stored;  // negative: nothing stored
    float duration;
    float expectedDecibels;
  };
  const Case cases[] = {
      {"default target", -1, 0, LinearToDecibels(0.25f)},
      {"target of silence", 0, 2, -80},
      {"target at the audible floor", 0.0001f, 2, -80},
      {"no duration", 0.6f, 0, LinearToDecibels(0.6f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the previous case's volume out of this one; the first case relies on finding no key at
    // all.
    preferences.DeleteKey("sfxVolume");
    if (c.stored >= 0) preferences.SetFloat("sfxVolume", c.stored);
    AudioSource& effect = probe->CreateSource("SFXVolume");
    const Fade fade = probe->StartFade(probe->FadeInMusic(effect, "SFXVolume", c.duration, 0));
    // No Run comes before this check: with no wait and a target set at once, the fade has no timed
    // step left, so StartFade itself finishes it.
    EXPECT_FALSE(fade.running()) << "set at the call";
    EXPECT_NEAR(Decibels("SFXVolume"), c.expectedDecibels, 1e-4);
  }
}

TEST_F(FadeTest, FadeOutFallsFromTheCurrentLevelAndStopsThePlayer) {
  mixer.SetVolume("MusicVolume", LinearToDecibels(0.5f));
  music->Play();
  ASSERT_TRUE(music->isPlaying());
  // From 0.5 over one second the level falls by 0.5 per second, which gives 0.25 after half a
  // second.
  probe->StartFade(probe->FadeOutStopMusic(*music, "MusicVolume", 1));

  Run(0.5);
  EXPECT_NEAR(Linear("MusicVolume"), 0.25f, 0.003f);
  EXPECT_TRUE(music->isPlaying());
  Run(0.49);
  EXPECT_TRUE(music->isPlaying()) << "a frame before the end";
  Run(0.02);  // the last step may land a hair above zero and end one frame later
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), -80);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(probe->runningFades(), 0u);
}

TEST_F(FadeTest, FadeOutOfASilentChannelStopsAtOnceAndCancelsAPendingStart) {
  mixer.SetVolume("MusicVolume", -80);
  // The start is still pending when the fade stops the player, and the run of 0.2 s below goes
  // past the 0.1 s delay to show that it was dropped.
  music->PlayDelayed(0.1);
  const Fade fade = probe->StartFade(probe->FadeOutStopMusic(*music, "MusicVolume", 2));
  EXPECT_FALSE(fade.running());
  EXPECT_FALSE(music->startPending());
  Run(0.2);
  EXPECT_FALSE(music->isPlaying()) << "a stopped player stays silent";
}

TEST_F(FadeTest, FadeOutAndInSwitchesTheClipAtSilenceAndReturnsToTheStoredVolume) {
  preferences.SetFloat("musicVolume", 0.3f);
  mixer.SetVolume("MusicVolume", LinearToDecibels(0.3f));
  music->Play();
  // The last member is the player: FadeOutAndInMusic takes it from the sound instead of a
  // parameter.
  Sound sound{"music_player", "neutral", music->clip(), "MusicVolume", true, music};
  const auto next = probe->FindClip("hm2");
  ASSERT_TRUE(next);
  probe->StartFade(probe->FadeOutAndInMusic(sound, "MusicVolume", next, 1));

  Run(0.5);
  EXPECT_NEAR(Linear("MusicVolume"), 0.15f, 0.003f);
  Run(0.49);
  EXPECT_NE(music->clip(), next) << "the old clip plays to the end of the fade-out";
  Run(0.02);
  EXPECT_EQ(music->clip(), next);
  EXPECT_FALSE(music->isPlaying()) << "stopped at silence";
  // About 0.01 s into the fade-in the level is near 0.3 × 0.01 = 0.003.
  EXPECT_LT(Linear("MusicVolume"), 0.01f);
  Run(0.1);
  EXPECT_TRUE(music->isPlaying()) << "the new clip starts 0.1 s after the switch";
  Run(0.4);  // half a second into the fade-in
  // The tolerance is wider than on the way down because the switch may fall a frame late, which
  // shifts the whole fade-in.
  EXPECT_NEAR(Linear("MusicVolume"), 0.15f, 0.005f);
  Run(0.6);
  EXPECT_NEAR(Decibels("MusicVolume"), LinearToDecibels(0.3f), 1e-4);
  EXPECT_EQ(probe->runningFades(), 0u);
}

TEST_F(FadeTest, AStoppedFadeLeavesTheLevelWhereItWas) {
  mixer.SetVolume("MusicVolume", 0);
  Fade fade = probe->StartFade(probe->FadeOutStopMusic(*music, "MusicVolume", 1));
  Run(0.5);
  const float halfway = Decibels("MusicVolume");
  fade.Stop();
  // Long enough for the fade to have reached silence had it still been running.
  Run(1);
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), halfway);
}

TEST_F(FadeTest, FadesFollowGameTimeNotFrameCount) {
  mixer.SetVolume("MusicVolume", 0);
  probe->StartFade(probe->FadeOutStopMusic(*music, "MusicVolume", 1));
  // Five steps of 0.1 s take 1 down to 0.5, as many short frames would; a fade that counted frames
  // would end elsewhere.
  for (int i = 0; i < 5; ++i) engine.Tick(100);  // five long frames
  EXPECT_NEAR(Linear("MusicVolume"), 0.5f, 1e-4);
}

TEST(VolumeKeyTest, MusicChannelsReadTheMusicVolumeAndEveryOtherTheEffects) {
  EXPECT_EQ(BaseAudioManager::GetVolumeKey("MusicVolume"), "musicVolume");
  EXPECT_EQ(BaseAudioManager::GetVolumeKey("SecondaryMusicVolume"), "musicVolume");
  for (const char* channel : {"SFXVolume", "SFXAltVolume", "Blackhole2", "Anything"})
    EXPECT_EQ(BaseAudioManager::GetVolumeKey(channel), "sfxVolume") << channel;
}

TEST_F(FadeTest, TheGameChannelsAreDeclaredOnTheEnginesMixer) {
  for (const std::string& channel : BaseAudioManager::GameChannels())
    EXPECT_TRUE(mixer.HasChannel(channel)) << channel;
  // Four named channels and the four Blackhole slots.
  EXPECT_EQ(BaseAudioManager::GameChannels().size(), 8u);
  EXPECT_EQ(probe->audioMixer, &mixer);
}

}  // namespace
}  // namespace ZeltAudio
