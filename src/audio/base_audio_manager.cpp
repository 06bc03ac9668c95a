/*
 * Builds fades as step lists and runs them once per frame against the mixer's channels and the
 * sources owned here. The builders only describe a fade; StartFade sets it going and Update
 * advances it. Ramps are linear in amplitude and converted to decibels when written to a channel.
 * Awake must come first, since it supplies the mixer and clip library that sources and lookups
 * depend on.
 */
#include "audio/base_audio_manager.h"

#include <utility>

#include "platform/engine.h"
#include "platform/settings.h"
#include "runtime/log.h"

namespace ZeltAudio {

using Kelo::Platform::DecibelsToLinear;
using Kelo::Platform::kSilenceDecibels;
using Kelo::Platform::LinearToDecibels;

namespace {

// Below this a fade-in has nothing to raise: the target is set at once.
constexpr float kAudibleFloor = 0.0001f;

}  // namespace

std::string BaseAudioManager::BlackholeChannel(int slot) {
  return "Blackhole" + std::to_string(slot);
}

std::vector<std::string> BaseAudioManager::GameChannels() {
  std::vector<std::string> channels{MIXER_MUSIC_CHANNEL, MIXER_SECONDARY_MUSIC_CHANNEL,
                                    MIXER_SFX_CHANNEL, MIXER_SFX_ALT_CHANNEL};
  for (int slot = 0; slot < kBlackholeSlots; ++slot) channels.push_back(BlackholeChannel(slot));
  return channels;
}

// Both music channels share one stored volume; every other name, the hum channels included, uses
// the effects volume.
std::string BaseAudioManager::GetVolumeKey(std::string_view channel) {
  if (channel == MIXER_MUSIC_CHANNEL || channel == MIXER_SECONDARY_MUSIC_CHANNEL)
    return MUSIC_VOL_KEY;
  return SFX_VOL_KEY;
}

// The steps share one Ramp through a shared pointer. They hold `s` by reference, so the source
// must stay in place until the fade ends or is stopped.
StepList BaseAudioManager::FadeInSteps(AudioSource& s, std::string channel, float duration) {
  struct Ramp {
    float target = 0;
    float v = 0;
  };
  auto ramp = std::make_shared<Ramp>();
  StepList steps;
  steps
      .Do([this, &s, channel, ramp] {
        // Read when the fade begins rather than when it is built, so a volume changed during a
        // preceding wait or fade-out still counts.
        ramp->target = preferences().GetFloat(GetVolumeKey(channel), kDefaultFadeTarget);
        SetChannelVolume(channel, kSilenceDecibels);
        s.PlayDelayed(kStartDelaySeconds);
        ramp->v = 0;
      })
      .Then([this, channel, duration, ramp](double frameSeconds) {
        // A duration of zero or less skips to the target and avoids the division. With target 0.25
        // and duration 3, v grows by about 0.083 per second; the closing step then sets the exact
        // target.
        if (duration <= 0 || !(ramp->target > ramp->v && ramp->target > kAudibleFloor)) return true;
        ramp->v += ramp->target / duration * static_cast<float>(frameSeconds);
        SetChannelVolume(channel, LinearToDecibels(ramp->v));
        return false;
      })
      .Do([this, channel, ramp] { SetChannelVolume(channel, LinearToDecibels(ramp->target)); });
  return steps;
}

StepList BaseAudioManager::FadeInMusic(AudioSource& s, std::string channel, float fadeOutDuration,
                                       float waitBeforeStart) {
  StepList steps;
  steps.Wait(waitBeforeStart);
  steps.Append(FadeInSteps(s, std::move(channel), fadeOutDuration));
  return steps;
}

StepList BaseAudioManager::FadeOutStopMusic(AudioSource& audioSource, std::string channel,
                                            float fadeOutDuration) {
  struct Ramp {
    bool begun = false;
    float start = 0;
    float v = 0;
  };
  auto ramp = std::make_shared<Ramp>();
  StepList steps;
  steps.Then([this, &audioSource, channel = std::move(channel), fadeOutDuration,
              ramp](double frameSeconds) {
    if (!ramp->begun) {
      // The level to fade from is the one the channel has when the fade starts.
      ramp->begun = true;
      ramp->start = DecibelsToLinear(GetChannelVolume(channel));
      ramp->v = ramp->start;
    }
    // The rate depends on the starting level, so the fade takes the same time from any height:
    // over 1 s, 0.5 loses 0.5 per second and 0.125 loses 0.125.
    if (fadeOutDuration > 0)
      ramp->v -= ramp->start / fadeOutDuration * static_cast<float>(frameSeconds);
    else
      ramp->v = 0;
    if (ramp->v > 0) {
      SetChannelVolume(channel, LinearToDecibels(ramp->v));
      return false;
    }
    SetChannelVolume(channel, kSilenceDecibels);
    audioSource.Stop();
    return true;
  });
  return steps;
}

StepList BaseAudioManager::FadeOutAndInMusic(Sound& s, std::string channel,
                                             std::shared_ptr<Kelo::Platform::AudioClip> newClip,
                                             float fadeOutDuration) {
  AudioSource& source = *s.source;
  StepList steps = FadeOutStopMusic(source, channel, fadeOutDuration);
  // The clip changes only after the fade-out, so the old music stays until it is silent. The
  // channel name is copied here because the append below moves it.
  steps.Do([this, &source, channel, newClip = std::move(newClip)] {
    SetChannelVolume(channel, kSilenceDecibels);
    source.Stop();
    source.SetClip(newClip);
  });
  steps.Append(FadeInSteps(source, std::move(channel), fadeOutDuration));
  return steps;
}

Fade BaseAudioManager::StartFade(StepList steps) {
  return fades_.Run(std::move(steps));
}

void BaseAudioManager::SetChannelVolume(std::string_view channel, float decibels) {
  if (audioMixer) audioMixer->SetVolume(channel, decibels);
}

float BaseAudioManager::GetChannelVolume(std::string_view channel) const {
  if (!audioMixer) return kSilenceDecibels;
  // An unknown channel reads as silence, just as a missing mixer does.
  return audioMixer->GetVolume(channel).value_or(kSilenceDecibels);
}

ZeltUtility::Preferences& BaseAudioManager::preferences() const {
  return preferences_ ? *preferences_ : ZeltUtility::Preferences::Shared();
}

std::shared_ptr<Kelo::Platform::AudioClip> BaseAudioManager::FindClip(std::string_view name) const {
  return clips_ ? clips_->Find(name) : nullptr;
}

AudioSource& BaseAudioManager::CreateSource(std::string channel) {
  // Sources are held by pointer, so references kept by sounds and fades stay valid when the vector
  // grows.
  sources_.push_back(std::make_unique<AudioSource>(audioMixer, std::move(channel)));
  return *sources_.back();
}

void BaseAudioManager::Load(Kelo::Platform::Settings& settings) {
  fadeDuration = settings.Float("fadeDuration", fadeDuration);
}

void BaseAudioManager::Awake() {
  audioMixer = engine().mixer();
  if (audioMixer) {
    // Adds only the channels the mixer lacks, at 0 dB; existing ones keep their level.
    for (const std::string& channel : GameChannels())
      if (!audioMixer->HasChannel(channel)) audioMixer->AddChannel(channel, 0);
  } else {
    ZeltUtility::LogInformation("Audio is off: " + gameObject().Path() + " plays nothing");
  }
  clips_ = std::make_unique<ClipLibrary>(audioMixer);
}

void BaseAudioManager::Update() {
  const double frameSeconds = engine().clock().deltaTime();
  // Sources advance before fades, so a delayed start requested by a fade step in this frame begins
  // counting in the next one.
  for (const auto& source : sources_) source->Advance(frameSeconds);
  fades_.Advance(frameSeconds);
}

void BaseAudioManager::OnDestroy() {
  // Fades stop first so that none can act on a source afterwards; stopping the sources also
  // cancels delayed starts, which outlive their fades.
  fades_.StopAll();
  for (const auto& source : sources_) source->Stop();
}

}  // namespace ZeltAudio
