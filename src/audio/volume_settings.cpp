/*
 * Carries volume values between two sliders, the mixer and the stored preferences. Awake takes the
 * mixer and connects the sliders; Start then pushes the stored values through them and relies on
 * those connections. A slider movement and a direct setter call both end in SetVolume, which sets
 * the level, stores a value and saves.
 */
#include "audio/volume_settings.h"

#include <exception>
#include <string>

#include "audio/base_audio_manager.h"
#include "platform/engine.h"
#include "platform/settings.h"
#include "runtime/log.h"

namespace ZeltUtility {

using ZeltAudio::BaseAudioManager;

void VolumeSettings::SetMusicVolume(float volume) {
  SetVolume(BaseAudioManager::MIXER_MUSIC_CHANNEL, BaseAudioManager::MUSIC_VOL_KEY, volume,
            musicSlider);
}

void VolumeSettings::SetSFXVolume(float volume) {
  SetVolume(BaseAudioManager::MIXER_SFX_CHANNEL, BaseAudioManager::SFX_VOL_KEY, volume, sfxSlider);
}

void VolumeSettings::SetVolume(const char* channel, const char* key, float volume,
                               const Kelo::Platform::Ref<Kelo::Platform::Slider>& slider) {
  if (mixer) mixer->SetVolume(channel, Kelo::Platform::LinearToDecibels(volume));
  // The slider's own value wins over the argument here, but not for the mixer. SetMusicVolume(0.1)
  // with the slider at 0.25 sets the channel to -20 dB and stores 0.25.
  preferences().SetFloat(key, slider ? slider->value() : volume);
  try {
    preferences().Save();
  } catch (const std::exception& error) {
    LogWarning(std::string("Cannot save the volume preferences: ") + error.what());
  }
}

void VolumeSettings::PlayTapSound() {
  if (audioManager) audioManager->Play(ZeltAudio::AudioManager::TAP_CLIP);
}

// Looked up on each call, so SetPreferences must come before Start for the stored volumes to be
// read from the given object.
Preferences& VolumeSettings::preferences() const {
  return preferences_ ? *preferences_ : Preferences::Shared();
}

void VolumeSettings::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("musicSlider", musicSlider);
  settings.Bind("sfxSlider", sfxSlider);
  settings.Bind("audioManager", audioManager);
}

void VolumeSettings::Awake() {
  mixer = engine().mixer();
  if (mixer) {
    for (const std::string& channel : BaseAudioManager::GameChannels())
      if (!mixer->HasChannel(channel)) mixer->AddChannel(channel, 0);
  }
  if (musicSlider)
    musicListener_ = musicSlider->onValueChanged.Add([this](float v) { SetMusicVolume(v); });
  if (sfxSlider) sfxListener_ = sfxSlider->onValueChanged.Add([this](float v) { SetSFXVolume(v); });
}

// A stored 0.75 on a slider at 0 reaches the setter through the listener added in Awake; a stored
// 0.25 on a slider already at 0.25 reaches it by the direct call at the end.
void VolumeSettings::ShowStored(Kelo::Platform::Ref<Kelo::Platform::Slider>& slider, float stored,
                                void (VolumeSettings::*setter)(float)) {
  if (!slider) {
    (this->*setter)(stored);
    return;
  }
  // The slider only reports real changes; the setter must run either way.
  const float before = slider->value();
  slider->SetValue(stored);
  // The slider is tested again because SetValue runs listeners, which may have removed it.
  if (slider && slider->value() == before) (this->*setter)(slider->value());
}

void VolumeSettings::Start() {
  ShowStored(musicSlider,
             preferences().GetFloat(BaseAudioManager::MUSIC_VOL_KEY, kDefaultMusicVolume),
             &VolumeSettings::SetMusicVolume);
  ShowStored(sfxSlider, preferences().GetFloat(BaseAudioManager::SFX_VOL_KEY, kDefaultSfxVolume),
             &VolumeSettings::SetSFXVolume);
}

// The listeners capture this, so they must not outlive the component.
void VolumeSettings::OnDestroy() {
  if (musicSlider) musicSlider->onValueChanged.Remove(musicListener_);
  if (sfxSlider) sfxSlider->onValueChanged.Remove(sfxListener_);
}

}  // namespace ZeltUtility
