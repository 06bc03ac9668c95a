/*
 * Plays the loading music by pairing each channel fade with a second step list that acts when a
 * wait is over. The two lists run side by side; Play's follow-up looks at playStopped only when
 * its wait ends, which is how a Stop in between reaches it. Load just notes the settings, and
 * Awake makes the players and clips that Play and Stop use.
 */
#include "audio/loading_scene_loading_audio_handler.h"

#include <cmath>

#include "platform/settings.h"
#include "runtime/log.h"

namespace ZeltAudio {

void LoadingSceneLoadingAudioHandler::Play(int fadeDuration) {
  if (!audioSource) {
    ZeltUtility::LogWarning("The loading music has no player: " + gameObject().Path());
    return;
  }
  playStopped = false;
  audioSource->SetClip(startClip);
  StartFade(FadeInMusic(*audioSource, MIXER_SFX_CHANNEL, static_cast<float>(fadeDuration), 0));
  // Without a start clip the wait is 0, so the follow-up runs inside StartFade and the looping
  // clip replaces the null clip before Play returns.
  const double startMs = startClip ? std::floor(startClip->lengthMs()) : 0;
  StepList then;
  then.Wait(startMs / 1000.0).Do([this] {
    if (playStopped) return;
    audioSource->SetClip(loopingClip);
    audioSource->SetLoop(true);
    audioSource->Play();
  });
  StartFade(std::move(then));
}

void LoadingSceneLoadingAudioHandler::Stop(int /*fadeDuration*/) {
  if (!audioSource) return;
  playStopped = true;
  audioSource->SetLoop(false);
  StartFade(FadeOutStopMusic(*audioSource, MIXER_SFX_CHANNEL, kStopFadeSeconds));
  StepList then;
  then.Wait(kStopWaitSeconds).Do([this] {
    if (audioSourceAlt)
      StartFade(FadeInMusic(*audioSourceAlt, MIXER_SFX_ALT_CHANNEL, kAltFadeInSeconds, 0));
  });
  StartFade(std::move(then));
}

void LoadingSceneLoadingAudioHandler::Load(Kelo::Platform::Settings& settings) {
  BaseAudioManager::Load(settings);
  sourceSettings_ = ReadPlayer(settings, "audioSource", MIXER_SFX_CHANNEL);
  altSettings_ = ReadPlayer(settings, "audioSourceAlt", MIXER_SFX_ALT_CHANNEL);
  startClipName_ = settings.String("startClip", "");
  loopingClipName_ = settings.String("loopingClip", "");
}

void LoadingSceneLoadingAudioHandler::Awake() {
  // Must come first: CreateSource and FindClip below need the mixer and clip library it sets up.
  BaseAudioManager::Awake();
  auto make = [this](const std::optional<Sound>& sound) -> AudioSource* {
    if (!sound) return nullptr;
    AudioSource& source = CreateSource(sound->audioMixerGroup);
    source.SetClip(FindClip(sound->clipName));
    source.SetLoop(sound->loop);
    return &source;
  };
  audioSource = make(sourceSettings_);
  audioSourceAlt = make(altSettings_);
  startClip = FindClip(startClipName_);
  loopingClip = FindClip(loopingClipName_);
}

}  // namespace ZeltAudio
