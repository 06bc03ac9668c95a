/*
 * Runs the settings panel with a real mixer, an audio manager and preferences in a temporary
 * folder. LoadPanelScene leaves the panel inactive, so a test can look at the state before it;
 * OpenPanel activates it and steps one frame, in which the panel applies the stored volumes.
 * Results are checked on the sliders, on the mixer channels and in the preferences file.
 */
#include "audio/volume_settings.h"

#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "audio/test_support.h"
#include "platform/slider.h"

namespace ZeltAudio {
namespace {

using Kelo::Platform::LinearToDecibels;
using Kelo::Platform::Slider;
using testing::AudioTest;
using testing::json;
using ZeltUtility::Preferences;
using ZeltUtility::VolumeSettings;

// Inside json::array the outer braces are the list and the next ones its single element, which
// becomes an object because each of its items is a pair that starts with a string.
json SliderObject(const std::string& name, float value) {
  return {{"name", name}, {"components", json::array({{{"type", "Slider"}, {"value", value}}})}};
}

class VolumeSettingsTest : public AudioTest {
 protected:
  // The game scene's audio and a settings panel, closed, whose music slider starts at 0.25
  // (the default volume) and effects slider at 0.
  void LoadPanelScene() {
    const json tap = {{"name", "tap"}, {"clip", "tap"}, {"audioMixerGroup", "SFXVolume"}};
    const json audio = {
        {"name", "Audio"},
        {"components", json::array({{{"type", "AudioManager"}, {"sounds", json::array({tap})}}})}};
    // The slider paths begin with "./" and lead to the panel's own children, while "Audio" is a
    // root object of the scene.
    const json settings = {{"type", "VolumeSettings"},
                           {"musicSlider", "./Music"},
                           {"sfxSlider", "./Effects"},
                           {"audioManager", "Audio"}};
    const json panel = {
        {"name", "Panel"},
        {"active", false},
        {"components", json::array({settings})},
        {"children", json::array({SliderObject("Music", 0.25f), SliderObject("Effects", 0)})}};
    LoadScene(json::array({audio, panel}));
    // Run rounds 0.01 s to exactly one 10 ms tick.
    Run(testing::kFrameMs / 1000);
  }
  void OpenPanel() {
    engine.scenes().active()->Find("Panel")->SetActive(true);
    Run(testing::kFrameMs / 1000);
  }
  Slider& MusicSlider() { return Get<Slider>("Panel/Music"); }
  Slider& EffectsSlider() { return Get<Slider>("Panel/Effects"); }
  // Opens the file anew, so a value shows up here only if it was saved and not merely set in
  // memory.
  Preferences Stored() const { return Preferences(preferences.File()); }
};

TEST_F(VolumeSettingsTest, OpeningThePanelShowsAndStoresBothVolumesWithTheLouderEffectsDefault) {
  LoadPanelScene();
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), LinearToDecibels(0.5f)) << "the game scene's default";
  // With no file before the panel opens, the values read back below must have been written by the
  // panel.
  EXPECT_FALSE(std::filesystem::exists(preferences.File()));

  OpenPanel();
  EXPECT_FLOAT_EQ(MusicSlider().value(), 0.25f);
  EXPECT_FLOAT_EQ(EffectsSlider().value(), 0.75f);
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), LinearToDecibels(0.75f));
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), LinearToDecibels(0.25f));
  const Preferences stored = Stored();
  EXPECT_FLOAT_EQ(stored.GetFloat("musicVolume", -1), 0.25f)
      << "stored although the slider already showed it";
  EXPECT_FLOAT_EQ(stored.GetFloat("sfxVolume", -1), 0.75f);
  EXPECT_FLOAT_EQ(Decibels("SFXAltVolume"), LinearToDecibels(0.5f)) << "until LoadVolumes";
}

TEST_F(VolumeSettingsTest, StoredVolumesSetTheSliders) {
  // Set in memory only and before the scene loads; the panel is handed this same Preferences
  // object, so no save is needed.
  preferences.SetFloat("musicVolume", 0.6f);
  preferences.SetFloat("sfxVolume", 0.1f);
  LoadPanelScene();
  OpenPanel();
  EXPECT_FLOAT_EQ(MusicSlider().value(), 0.6f);
  EXPECT_FLOAT_EQ(EffectsSlider().value(), 0.1f);
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), LinearToDecibels(0.6f));
  // A linear 0.1 is 20 * log10(0.1) = -20 dB.
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), -20);
}

TEST_F(VolumeSettingsTest, MovingASliderSetsItsChannelAndStoresItsValueTheOthersFollowOnLoad) {
  LoadPanelScene();
  OpenPanel();
  MusicSlider().SetValue(0.5f);
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), LinearToDecibels(0.5f));
  // Still at the default 0.25 that the audio manager applied, since the panel touches only its own
  // two channels.
  EXPECT_FLOAT_EQ(Decibels("SecondaryMusicVolume"), LinearToDecibels(0.25f));
  EXPECT_FLOAT_EQ(Stored().GetFloat("musicVolume", -1), 0.5f);

  EffectsSlider().SetValue(0);
  // The logarithm of 0 has no finite value, so the level ends at -80 dB.
  EXPECT_FLOAT_EQ(Decibels("SFXVolume"), -80) << "zero is silence";
  EXPECT_FLOAT_EQ(Stored().GetFloat("sfxVolume", -1), 0);

  // The manager shares the panel's preferences, so it now reads 0.5 for music and 0 for effects.
  Get<AudioManager>("Audio").LoadVolumes();
  EXPECT_FLOAT_EQ(Decibels("SecondaryMusicVolume"), LinearToDecibels(0.5f));
  for (const char* channel : {"SFXAltVolume", "Blackhole0", "Blackhole3"})
    EXPECT_FLOAT_EQ(Decibels(channel), -80) << channel;
}

TEST_F(VolumeSettingsTest, TheTapSoundPlaysThroughTheAudioManagerAndTheOperationsAreBound) {
  LoadPanelScene();
  OpenPanel();
  VolumeSettings& panel = Get<VolumeSettings>("Panel");
  // Called by name, as a scene binding does it.
  EXPECT_TRUE(panel.Invoke("PlayTapSound"));
  EXPECT_TRUE(Get<AudioManager>("Audio").FindSound("tap")->source->isPlaying());
  EXPECT_TRUE(panel.Invoke("SetMusicVolume", 0.1));
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), -20);
  EXPECT_EQ(panel.typeName(), "VolumeSettings");

  // Once the panel goes, the sliders no longer reach it.
  engine.scenes().active()->Destroy(panel);
  // Steps a frame so that the destruction has taken effect before the slider moves.
  Run(testing::kFrameMs / 1000);
  // 0.9 is a real change for the slider, still at 0.25. A listener left connected would raise the
  // channel from -20 dB to about -0.9 dB.
  MusicSlider().SetValue(0.9f);
  EXPECT_FLOAT_EQ(Decibels("MusicVolume"), -20);
}

}  // namespace
}  // namespace ZeltAudio
