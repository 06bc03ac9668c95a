/*
 * Drives the loading music through Play and Stop in a scene with one handler and checks clips,
 * levels and players at chosen moments. The times in the tests depend on the real length of the
 * "loading_start" clip, about 4.8 s, and on the handler's fixed stop and fade-in times. The Run
 * calls add up, so the checks have to be read as one timeline.
 */
#include "audio/loading_scene_loading_audio_handler.h"

#include <gtest/gtest.h>

#include "audio/test_support.h"

namespace ZeltAudio {
namespace {

using Kelo::Platform::LinearToDecibels;
using testing::AudioTest;
using testing::json;
using ZeltUtility::LogLevel;

class LoadingAudioTest : public AudioTest {
 protected:
  // Takes the entry by value because it adds the component type before wrapping the entry in a
  // scene.
  LoadingSceneLoadingAudioHandler& LoadHandler(json entry) {
    entry["type"] = "LoadingSceneLoadingAudioHandler";
    LoadScene(json::array({{{"name", "Loading"}, {"components", json::array({entry})}}}));
    Run(testing::kFrameMs / 1000);
    return Get<LoadingSceneLoadingAudioHandler>("Loading");
  }
  LoadingSceneLoadingAudioHandler& LoadGameHandler() {
    return LoadHandler({{"audioSource", {{"audioMixerGroup", "SFXVolume"}}},
                        {"audioSourceAlt", {{"clip", "notification"}}},
                        {"startClip", "loading_start"},
                        {"loopingClip", "loading"}});
  }
};

TEST_F(LoadingAudioTest, TheStartClipFadesInAndRunsIntoTheLoopingClip) {
  preferences.SetFloat("sfxVolume", 0.6f);
  LoadingSceneLoadingAudioHandler& handler = LoadGameHandler();
  ASSERT_TRUE(handler.startClip && handler.loopingClip);
  ASSERT_TRUE(handler.audioSource && handler.audioSourceAlt);
  EXPECT_EQ(handler.audioSourceAlt->channel(), "SFXAltVolume") << "the alternative's default";
  const double startSeconds = handler.startClip->lengthMs() / 1000;
  EXPECT_NEAR(startSeconds, 4.8, 0.01);

  handler.Play(2);
  EXPECT_EQ(handler.audioSource->clip(), handler.startClip);
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), -80);
  Run(0.11);
  EXPECT_TRUE(handler.audioSource->isPlaying());
  Run(0.89);
  // One second in: 0.6 / 2 × 1 = 0.3.
  EXPECT_NEAR(Linear("SFXVolume"), 0.3f, 0.004f) << "halfway through two seconds";
  Run(1.05);
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), LinearToDecibels(0.6f));

  // The runs above took 2.05 s, so this stops 0.03 s before the start clip's length has passed;
  // the next run crosses it.
  Run(startSeconds - 2.05 - 0.03);
  EXPECT_EQ(handler.audioSource->clip(), handler.startClip);
  EXPECT_FALSE(handler.audioSource->loop());
  Run(0.05);
  EXPECT_EQ(handler.audioSource->clip(), handler.loopingClip);
  EXPECT_TRUE(handler.audioSource->loop());
  EXPECT_TRUE(handler.audioSource->isPlaying());
  EXPECT_FALSE(handler.audioSourceAlt->isPlaying()) << "only Stop brings the second player in";
}

TEST_F(LoadingAudioTest, StopFadesOutOverASecondThenBringsInTheSecondPlayerAndNoLoopFollows) {
  LoadingSceneLoadingAudioHandler& handler = LoadGameHandler();
  handler.Play(1);
  Run(1.5);
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), LinearToDecibels(0.25f)) << "the default target";

  handler.Stop(5);  // the argument is not used: always one second
  EXPECT_TRUE(handler.playStopped);
  EXPECT_FALSE(handler.audioSource->loop());
  Run(0.5);
  // Down from the default 0.25 over one second, so half of it is left.
  EXPECT_NEAR(Linear("SFXVolume"), 0.125f, 0.003f);
  Run(0.49);
  // Still at the 0 dB with which the channel was declared; its fade-in would first set silence.
  EXPECT_FLOAT_EQ(Decibels("SFXAltVolume"), 0) << "untouched for a second";
  Run(0.03);
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), -80);
  EXPECT_FALSE(handler.audioSource->isPlaying());
  // The second fade-in climbs by 0.25 / 0.2 = 1.25 per second, so about 0.02 s after it begins the
  // level is near 0.025.
  EXPECT_LT(Linear("SFXAltVolume"), 0.05f) << "the second player's fade-in has begun";
  EXPECT_TRUE(handler.audioSourceAlt->startPending());
  Run(0.1);
  EXPECT_TRUE(handler.audioSourceAlt->isPlaying());
  Run(0.12);
  EXPECT_FLOAT_EQ(Decibels("SFXAltVolume"), LinearToDecibels(0.25f));

  // Play's follow-up is still waiting at this point. The run lets it end, so it meets playStopped
  // and leaves the clip alone.
  Run(4);  // well past the end of the start clip
  EXPECT_EQ(handler.audioSource->clip(), handler.startClip) << "the looping clip never came";
  EXPECT_FALSE(handler.audioSource->isPlaying());
  EXPECT_EQ(handler.runningFades(), 0u);
}

TEST_F(LoadingAudioTest, AHandlerWithoutPlayersOrWithAMissingStartClipStaysSafe) {
  LoadingSceneLoadingAudioHandler& bare = LoadHandler(json::object());
  EXPECT_EQ(bare.audioSource, nullptr);
  bare.Stop(1);
  EXPECT_FALSE(bare.playStopped) << "Stop does nothing without a player";
  // Drops what loading may have logged, so that the count below covers Play alone.
  log.Clear();
  bare.Play(1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "The loading music has no player"), 1u);
  EXPECT_EQ(bare.runningFades(), 0u);

  LoadingSceneLoadingAudioHandler& handler = LoadHandler(
      {{"audioSource", json::object()}, {"startClip", "lost"}, {"loopingClip", "loading"}});
  EXPECT_EQ(log.Count(LogLevel::Warning, "Audio clip \"lost\" not found in"), 1u);
  handler.Play(1);
  // Checked without a Run, since the switch happens within Play.
  EXPECT_EQ(handler.audioSource->clip(), handler.loopingClip) << "a missing start clip lasts 0 ms";
  EXPECT_TRUE(handler.audioSource->isPlaying());
}

}  // namespace
}  // namespace ZeltAudio
