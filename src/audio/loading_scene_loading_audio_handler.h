// LoadingSceneLoadingAudioHandler: the loading scene's music — a start clip that runs into a
// looping clip, faded in on "SFXVolume", and on the way out a second player faded in on
// "SFXAltVolume".
//
// Scene settings:
//   "audioSource"     the main player: {"clip", "audioMixerGroup" (default "SFXVolume"), "loop"}
//   "audioSourceAlt"  the second player: {"clip", "audioMixerGroup" (default "SFXAltVolume")}
//   "startClip", "loopingClip"  clip names (clip_library.h)
//   "fadeDuration"    as BaseAudioManager
// A player left out (or null) does not exist: Play and Stop then do nothing (Play warns). A
// clip that cannot be found was logged when the component awoke and plays nothing; a missing
// start clip lasts 0 ms, so the looping clip follows at once.
//
// Operations expect the component to have awoken. Thread: main only.
#pragma once

#include <memory>
#include <optional>

#include "audio/base_audio_manager.h"

namespace ZeltAudio {

class LoadingSceneLoadingAudioHandler : public BaseAudioManager {
 public:
  // How long Stop fades the main player out, whatever it is asked, and how long it then waits
  // before the second player fades in over kAltFadeInSeconds.
  static constexpr float kStopFadeSeconds = 1;
  static constexpr double kStopWaitSeconds = 1.0;
  static constexpr float kAltFadeInSeconds = 0.2f;

  LoadingSceneLoadingAudioHandler() = default;

  // Made when the component awakes, owned by it; null when the scene gives none.
  AudioSource* audioSource = nullptr;
  AudioSource* audioSourceAlt = nullptr;
  std::shared_ptr<Kelo::Platform::AudioClip> startClip;
  std::shared_ptr<Kelo::Platform::AudioClip> loopingClip;
  // Set by Stop: a start clip that ends afterwards is not followed by the looping clip.
  bool playStopped = false;

  // Clears playStopped, fades the start clip in on "SFXVolume" over fadeDuration seconds and,
  // once the start clip's length (whole milliseconds) has passed and unless Stop came first,
  // plays the looping clip, looping.
  void Play(int fadeDuration);
  // Sets playStopped, turns looping off, fades the main player out over 1 s (the argument is
  // not used) and stops it, and 1 s later fades the second player in over 0.2 s.
  void Stop(int fadeDuration);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;

 private:
  std::optional<Sound> sourceSettings_;
  std::optional<Sound> altSettings_;
  std::string startClipName_;
  std::string loopingClipName_;
};

}  // namespace ZeltAudio
