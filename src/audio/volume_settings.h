// VolumeSettings: the settings panel's two volume sliders.
//
// Each slider's change sets its channel ("MusicVolume" or "SFXVolume", in decibels from the
// linear slider value) and stores the slider's value under "musicVolume" or "sfxVolume",
// saving the preferences at once (a failed save is logged; the value stays set for the run).
// Only those two channels change: the secondary music, alternative effects and hum channels
// take the new volumes at the audio manager's next LoadVolumes.
//
// When it starts, the sliders are set from the preferences — music "musicVolume" (default
// 0.25), effects "sfxVolume" (default 0.75, louder than the game scene's 0.5 until the panel
// is first opened) — and each setter runs once with its slider's value, so opening the panel
// stores both values even when a slider already showed them.
//
// Scene settings: "musicSlider", "sfxSlider" (paths to Slider components), "audioManager"
// (path to the scene's AudioManager, for the tap sound). Any of them may be left out; a
// missing slider leaves its setter to store the value it is given. Operations for scene
// bindings: SetMusicVolume (float), SetSFXVolume (float), PlayTapSound.
//
// Mixer: the engine's, taken when it awakes (null: levels are not set). Preferences: the
// process's shared ones unless SetPreferences gave others. Thread: main only.
#pragma once

#include "audio/audio_manager.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/signal.h"
#include "platform/slider.h"
#include "runtime/preferences.h"

namespace ZeltUtility {

class VolumeSettings : public Kelo::Platform::Component {
 public:
  static constexpr float kDefaultMusicVolume = 0.25f;
  static constexpr float kDefaultSfxVolume = 0.75f;

  VolumeSettings() = default;

  Kelo::Platform::Mixer* mixer = nullptr;
  Kelo::Platform::Ref<Kelo::Platform::Slider> musicSlider;
  Kelo::Platform::Ref<Kelo::Platform::Slider> sfxSlider;
  Kelo::Platform::Ref<ZeltAudio::AudioManager> audioManager;

  void SetMusicVolume(float volume);
  void SetSFXVolume(float volume);
  // Plays "tap" on the audio manager; nothing without one.
  void PlayTapSound();

  Preferences& preferences() const;
  // Borrowed; must outlive this component's use of it.
  void SetPreferences(Preferences& preferences) { preferences_ = &preferences; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  // Connects the sliders' changes to the setters.
  void Awake() override;
  // Sets the sliders from the preferences.
  void Start() override;
  // Disconnects from sliders that are still there.
  void OnDestroy() override;

 private:
  void SetVolume(const char* channel, const char* key, float volume,
                 const Kelo::Platform::Ref<Kelo::Platform::Slider>& slider);
  void ShowStored(Kelo::Platform::Ref<Kelo::Platform::Slider>& slider, float stored,
                  void (VolumeSettings::*setter)(float));

  Preferences* preferences_ = nullptr;
  Kelo::Platform::Signal<float>::Id musicListener_ = 0;
  Kelo::Platform::Signal<float>::Id sfxListener_ = 0;
};

}  // namespace ZeltUtility
