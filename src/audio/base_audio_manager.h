// BaseAudioManager: what the game's audio components share — the mixer, the clips, the
// players they own, and the three fades of a music channel.
//
// Levels. A mixer channel's level is in decibels; a linear volume v (0..1) is written as
// 20·log10(v) dB, and 0.0001 or less as -80 dB, which is silence. The preferences hold the
// player's linear volumes: "musicVolume" for the two music channels, "sfxVolume" for every
// other channel (GetVolumeKey).
//
// Fades. Each fade is a step list (step_list.h) advanced once per frame by the frame's game
// time, from this component's Update; each returns its handle so that a caller can stop it.
// A new fade on a channel does not stop an older one: callers that must not let two fades
// fight stop the older one themselves. A fade duration of 0 or less jumps at once (to the
// target, or to silence and a stopped player) instead of dividing by zero.
//
// Mixer. The component plays through the engine's mixer, taken when it awakes, and declares
// the game's channels there (at 0 dB) when the mixer lacks them. Without a mixer (audio off)
// every operation still runs its steps and sets nothing audible.
//
// Preferences: the process's shared preferences unless SetPreferences gave others (tests).
// Thread: main only, like every component.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_source.h"
#include "audio/clip_library.h"
#include "audio/sound.h"
#include "audio/step_list.h"
#include "platform/component.h"
#include "runtime/preferences.h"

namespace ZeltAudio {

class BaseAudioManager : public Kelo::Platform::Component {
 public:
  // Preference keys (linear volumes) and the mixer's channels (levels in decibels).
  static constexpr const char* MUSIC_VOL_KEY = "musicVolume";
  static constexpr const char* SFX_VOL_KEY = "sfxVolume";
  static constexpr const char* MIXER_MUSIC_CHANNEL = "MusicVolume";
  static constexpr const char* MIXER_SECONDARY_MUSIC_CHANNEL = "SecondaryMusicVolume";
  static constexpr const char* MIXER_SFX_CHANNEL = "SFXVolume";
  static constexpr const char* MIXER_SFX_ALT_CHANNEL = "SFXAltVolume";
  static constexpr int kBlackholeSlots = 4;
  // "Blackhole0" .. "Blackhole3".
  static std::string BlackholeChannel(int slot);
  // The eight channels above, which Awake declares.
  static std::vector<std::string> GameChannels();

  // The volume a channel fades in to when nothing is stored.
  static constexpr float kDefaultFadeTarget = 0.25f;
  // How long a fade-in waits before it starts its player.
  static constexpr double kStartDelaySeconds = 0.1;

  // Borrowed from the engine at Awake; null when audio is off.
  Kelo::Platform::Mixer* audioMixer = nullptr;
  // The law music's cross-fade, in seconds (scene setting "fadeDuration").
  float fadeDuration = 2;

  // "musicVolume" for "MusicVolume" and "SecondaryMusicVolume", "sfxVolume" for any other.
  static std::string GetVolumeKey(std::string_view channel);

  // The three fades, as step lists for StartFade.
  //
  // FadeInMusic: after waitBeforeStart seconds, sets `channel` to silence, starts `s` 0.1 s
  // later, and raises the channel each frame by target / fadeOutDuration × frame time until it
  // reaches the target, the preference GetVolumeKey(channel) (default 0.25) read when the wait
  // ends; a target of 0.0001 or less is set at once.
  StepList FadeInMusic(AudioSource& s, std::string channel, float fadeOutDuration,
                       float waitBeforeStart);
  // FadeOutStopMusic: lowers `channel` from its level when the fade starts to silence, each
  // frame by that level / fadeOutDuration × frame time, then sets silence and stops
  // `audioSource`.
  StepList FadeOutStopMusic(AudioSource& audioSource, std::string channel, float fadeOutDuration);
  // FadeOutAndInMusic: fades s's player out on `channel` as above, gives it newClip (null: no
  // clip) and fades it back in as FadeInMusic does, over fadeOutDuration each way, no wait.
  // Expects s.source.
  StepList FadeOutAndInMusic(Sound& s, std::string channel,
                             std::shared_ptr<Kelo::Platform::AudioClip> newClip,
                             float fadeOutDuration);

  // Runs a step list (its leading instant steps at once) until it ends or is stopped.
  Fade StartFade(StepList steps);
  std::size_t runningFades() const { return fades_.runningCount(); }

  // Channel levels in decibels. Setting an unknown channel, or any without a mixer, does
  // nothing; reading one gives silence.
  void SetChannelVolume(std::string_view channel, float decibels);
  float GetChannelVolume(std::string_view channel) const;

  ZeltUtility::Preferences& preferences() const;
  // `preferences` is borrowed and must outlive this component's use of it.
  void SetPreferences(ZeltUtility::Preferences& preferences) { preferences_ = &preferences; }

  // The clip of that name from the audio folder (clip_library.h); null (with a warning) when
  // there is none. Expects Awake to have run.
  std::shared_ptr<Kelo::Platform::AudioClip> FindClip(std::string_view name) const;

 protected:
  BaseAudioManager() = default;

  // A player owned by this component, in `channel`, whose delayed starts Update advances.
  // Stays in place until the component goes.
  AudioSource& CreateSource(std::string channel);

  // Reads "fadeDuration".
  void Load(Kelo::Platform::Settings& settings) override;
  // Takes the engine's mixer, declares the game's channels and opens the clip library.
  void Awake() override;
  // Advances the players' delayed starts, then the fades, by the frame's game time.
  void Update() override;
  // Stops every fade and player.
  void OnDestroy() override;

 private:
  StepList FadeInSteps(AudioSource& s, std::string channel, float duration);

  ZeltUtility::Preferences* preferences_ = nullptr;
  std::unique_ptr<ClipLibrary> clips_;
  std::vector<std::unique_ptr<AudioSource>> sources_;
  FadeRunner fades_;  // after sources_: its steps refer to them, so it goes first
};

}  // namespace ZeltAudio
