/*
 * Checks the decibel conversions on their own, then a real Mixer with its clips and players on an
 * opened audio device. The fixture writes a short tone and opens a fresh mixer for each of its
 * tests. Results are read back through effectiveGain, IsPlaying and IsPaused, which ask SDL_mixer
 * itself, so the tests cover what reaches the library and not just the stored levels.
 */
#include "platform/audio_mixer.h"

#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/test_support.h"

namespace Kelo::Platform {
namespace {

using Testing::WriteTone;

TEST(DecibelsTest, LinearVolumesMapTo20Log10WithSilenceAtMinus80) {
  struct Case {
    float linear, decibels;
  };
  // Includes the floor itself, zero and a negative volume, which all map to -80, and 0.001 just
  // above the floor, which still follows the formula.
  const Case cases[] = {{1, 0},         {0.1f, -20}, {0.5f, -6.0206f}, {0.25f, -12.0412f},
                        {0.0001f, -80}, {0, -80},    {-1, -80},        {0.001f, -60}};
  for (const Case& c : cases) EXPECT_NEAR(LinearToDecibels(c.linear), c.decibels, 1e-3) << c.linear;
  EXPECT_FLOAT_EQ(DecibelsToLinear(-80), 0) << "-80 dB is silence, not 0.0001";
  EXPECT_FLOAT_EQ(DecibelsToLinear(-200), 0);
  EXPECT_NEAR(DecibelsToLinear(-20), 0.1f, 1e-6);
  EXPECT_NEAR(DecibelsToLinear(LinearToDecibels(0.37f)), 0.37f, 1e-5);
}

// The mixer is declared after the content folder and so is destroyed before it. Players local to a
// test are gone before either, except where a test resets the mixer itself.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTone(content_.root() / "tone.wav", 22050, 0.5);
    mixer_ = std::make_unique<Mixer>();
    ASSERT_TRUE(mixer_->deviceOpen()) << "the dummy audio driver opens like a device";
  }
  Testing::TempContent content_;
  std::unique_ptr<Mixer> mixer_;
};

TEST_F(MixerTest, ChannelLevelsInDecibelsScaleTheirPlayers) {
  mixer_->AddChannel("MusicVolume");
  mixer_->AddChannel("SFXVolume", -6.0206f);
  EXPECT_TRUE(mixer_->SetVolume("MusicVolume", LinearToDecibels(0.25f)));
  EXPECT_NEAR(*mixer_->GetVolume("MusicVolume"), -12.0412f, 1e-3);
  EXPECT_FALSE(mixer_->SetVolume("Nope", 0));
  EXPECT_FALSE(mixer_->GetVolume("Nope").has_value());

  AudioPlayer music(*mixer_, "MusicVolume");
  AudioPlayer effect(*mixer_, "SFXVolume");
  // The channel's -6.0206 dB is a gain of 0.5, and the player's own 0.5 halves it again to 0.25,
  // or 32 of 128 steps. The music player reaches the same gain from its channel's level alone.
  effect.SetVolume(0.5f);
  // SDL_mixer holds volumes as 0..128.
  EXPECT_NEAR(music.effectiveGain(), 0.25f, 1.0f / 128);
  EXPECT_NEAR(effect.effectiveGain(), 0.25f, 1.0f / 128);

  mixer_->SetVolume("MusicVolume", -80);
  EXPECT_EQ(music.effectiveGain(), 0) << "silence";
  mixer_->SetVolume("MusicVolume", 6);
  EXPECT_EQ(music.effectiveGain(), 1) << "no amplification above 0 dB";
  EXPECT_FLOAT_EQ(*mixer_->GetVolume("MusicVolume"), 6) << "the level reads back as set";
}

TEST_F(MixerTest, PlayersPlayLoopAndStopTheirClip) {
  mixer_->AddChannel("SFXVolume");
  auto clip = mixer_->LoadClip(content_.root() / "tone.wav");
  ASSERT_TRUE(clip);
  // Comparing the shared pointers shows that the second call returned the cached clip, not an
  // equal copy.
  EXPECT_EQ(clip, mixer_->LoadClip(content_.root() / "tone.wav")) << "loaded once";
  EXPECT_NEAR(clip->lengthMs(), 500, 1);
  EXPECT_FALSE(mixer_->LoadClip(content_.root() / "missing.wav"));

  AudioPlayer hum(*mixer_, "SFXVolume");
  AudioPlayer tap(*mixer_, "SFXVolume");
  EXPECT_FALSE(hum.IsPlaying());
  hum.Play();
  EXPECT_FALSE(hum.IsPlaying()) << "no clip, nothing to play";
  hum.SetClip(clip);
  hum.loop = true;
  hum.Play();
  tap.SetClip(clip);
  tap.Play();
  EXPECT_TRUE(hum.IsPlaying());
  EXPECT_TRUE(tap.IsPlaying()) << "each player has its own voice";
  // Both players share one named channel and one clip, so this shows that Stop halts only its own
  // SDL_mixer channel.
  hum.Stop();
  EXPECT_FALSE(hum.IsPlaying());
  EXPECT_TRUE(tap.IsPlaying());
}

TEST_F(MixerTest, PausingHoldsEveryPlayerAndThoseThatStartWhilePausedUntilItGoesOn) {
  mixer_->AddChannel("MusicVolume");
  auto clip = mixer_->LoadClip(content_.root() / "tone.wav");
  ASSERT_TRUE(clip);
  AudioPlayer music(*mixer_, "MusicVolume");
  AudioPlayer effect(*mixer_, "MusicVolume");
  music.SetClip(clip);
  music.loop = true;
  effect.SetClip(clip);
  music.Play();
  // SDL_mixer marks a channel paused with the tick count of the pause, and reads 0 as not
  // paused: a pause in the first millisecond after SDL started would not show.
  SDL_Delay(2);
  mixer_->SetPaused(true);
  EXPECT_TRUE(music.IsPaused());
  // This player was idle when the pause came, so Play itself has to put it on hold.
  effect.Play();
  EXPECT_TRUE(effect.IsPaused()) << "a sound started while paused waits too";
  mixer_->SetPaused(true);  // twice is once
  // A single call undoes both pauses, because the mixer keeps a flag and not a count.
  mixer_->SetPaused(false);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FALSE(music.IsPaused());
  EXPECT_FALSE(effect.IsPaused());
}

TEST_F(MixerTest, PlayersOutlivingTheirMixerDoNothing) {
  auto player = std::make_unique<AudioPlayer>(*mixer_, "SFXVolume");
  player->SetClip(mixer_->LoadClip(content_.root() / "tone.wav"));
  // The mixer's destructor clears the player's link to it, so Play returns at its first check
  // although a clip is set, and the player's own destructor later skips Detach.
  mixer_.reset();
  player->Play();
  EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
}  // namespace Kelo::Platform
