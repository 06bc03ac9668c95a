#include "audio/audio_manager.h"

#include <stdexcept>
#include <utility>

#include "controller/audio_keeper.h"
#include "platform/settings.h"
#include "runtime/log.h"

namespace ZeltAudio {

using Kelo::Platform::kSilenceDecibels;
using Kelo::Platform::LinearToDecibels;

namespace {

const CodedClip* FindCoded(const std::vector<CodedClip>& clips, std::string_view code) {
  for (const CodedClip& clip : clips)
    if (clip.code == code) return &clip;
  return nullptr;
}

// Stops the fade a slot remembers and remembers `next` in its place.
void Replace(Fade& slot, Fade next) {
  slot.Stop();
  slot = std::move(next);
}

}  // namespace

AudioManager::~AudioManager() {
  // The keeper borrows its manager; it must not keep one that is gone.
  ZeltController::AudioKeeper& keeper = ZeltController::AudioKeeper::instance();
  if (keeper.GetAudioManager() == this) keeper.init(nullptr);
}

Sound* AudioManager::FindSound(std::string_view name) {
  for (Sound& sound : sounds)
    if (sound.name == name) return &sound;
  return nullptr;
}

const LawMusicClip* AudioManager::FindLawClip(std::string_view code) const {
  return FindCoded(lawMusicClips, code);
}

const DeathMusicClip* AudioManager::FindDeathClip(std::string_view code) const {
  return FindCoded(deathMusicClips, code);
}

Sound& AudioManager::RequireSound(const char* name) {
  Sound* sound = FindSound(name);
  if (!sound) throw std::runtime_error(std::string("Sound ") + name + " not found!");
  return *sound;
}

bool AudioManager::WarnIfMissing(const Sound* sound, const char* name) const {
  if (sound) return false;
  ZeltUtility::LogWarning(std::string("Sound ") + name + " not found!");
  return true;
}

void AudioManager::LoadVolumes() {
  const float music = preferences().GetFloat(MUSIC_VOL_KEY, kDefaultMusicVolume);
  SetChannelVolume(MIXER_MUSIC_CHANNEL, LinearToDecibels(music));
  SetChannelVolume(MIXER_SECONDARY_MUSIC_CHANNEL, LinearToDecibels(music));
  const float effects = preferences().GetFloat(SFX_VOL_KEY, kDefaultSfxVolume);
  SetChannelVolume(MIXER_SFX_CHANNEL, LinearToDecibels(effects));
  SetChannelVolume(MIXER_SFX_ALT_CHANNEL, LinearToDecibels(effects));
  for (int slot = 0; slot < kBlackholeSlots; ++slot)
    SetChannelVolume(BlackholeChannel(slot), LinearToDecibels(effects));
}

void AudioManager::Play(const std::string& name) {
  Sound* sound = FindSound(name);
  if (!sound) {
    ZeltUtility::LogWarning("Sound " + name + " not found!");
    return;
  }
  sound->source->Play();
}

void AudioManager::PlayBlackhole(int blackholeId) {
  const std::string pulled = BLACKHOLE_PREFIX + std::to_string(blackholeId);
  for (int slot = 0; slot < kBlackholeSlots; ++slot) {
    StopBlackholeFades(slot);
    Sound* hum = blackholes[slot];
    if (!hum) continue;
    const std::string channel = BlackholeChannel(slot);
    if (blackholeId == -1) {
      blackholeEndFades[slot] =
          StartFade(FadeOutStopMusic(*hum->source, channel, kHumsReleasedSeconds));
    } else if (hum->name == pulled) {
      blackholeStartFades[slot] = StartFade(FadeInMusic(*hum->source, channel, kHumInSeconds, 0));
    } else {
      blackholeEndFades[slot] = StartFade(FadeOutStopMusic(*hum->source, channel, kHumOutSeconds));
    }
  }
}

void AudioManager::StopBlackholeFades(int id) {
  if (id < 0 || id >= kBlackholeSlots) return;
  blackholeStartFades[id].Stop();
  blackholeStartFades[id] = Fade();
  blackholeEndFades[id].Stop();
  blackholeEndFades[id] = Fade();
}

void AudioManager::PlayCardSuck() {
  for (int slot = 0; slot < kBlackholeSlots; ++slot) {
    Sound* hum = blackholes[slot];
    if (!hum) continue;
    Replace(blackholeEndFades[slot],
            StartFade(FadeOutStopMusic(*hum->source, BlackholeChannel(slot), kQuickFadeSeconds)));
  }
  if (WarnIfMissing(cardSuck, WIDGET_SUCK_CLIP)) return;
  cardSuck->source->Play();
}

void AudioManager::PlayReboot(const std::string& name, bool play) {
  Sound& music = RequireSound(MUSIC_PLAYER);
  const DeathMusicClip* theme = FindDeathClip(name);
  if (!theme) throw std::runtime_error("Death music clip " + name + " not found!");
  SetChannelVolume(MIXER_SFX_CHANNEL, kSilenceDecibels);
  StartFade(FadeOutStopMusic(*music.source, MIXER_MUSIC_CHANNEL, kQuickFadeSeconds));
  PlayWithSfxAlt(theme->clip, play, false);
}

void AudioManager::PlayWithSfxAlt(std::shared_ptr<Kelo::Platform::AudioClip> clip, bool play,
                                  bool loop) {
  if (WarnIfMissing(sfxAlt, SFX_ALT)) return;
  AudioSource& source = *sfxAlt->source;
  StartFade(FadeOutStopMusic(source, MIXER_SFX_ALT_CHANNEL, kQuickFadeSeconds));
  if (!play) return;
  StepList steps;
  steps.Wait(kSfxAltDelaySeconds).Do([&source, clip = std::move(clip), loop] {
    source.SetClip(clip);
    source.SetLoop(loop);
  });
  steps.Append(FadeInMusic(source, MIXER_SFX_ALT_CHANNEL, kQuickFadeSeconds, 0));
  StartFade(std::move(steps));
}

void AudioManager::PlayLaw(const std::string& name) {
  const LawMusicClip* law = FindLawClip(name);
  if (!law) {
    ZeltUtility::LogWarning("Law music clip " + name + " not found!");
    return;
  }
  Sound& music = RequireSound(MUSIC_PLAYER);
  music.loop = true;
  music.source->SetLoop(true);
  if (lawMusicIsPlaying) {
    StartFade(FadeOutAndInMusic(music, MIXER_MUSIC_CHANNEL, law->clip, fadeDuration));
    return;
  }
  lawMusicIsPlaying = true;
  music.source->SetClip(law->clip);
  StartFade(
      FadeInMusic(*music.source, MIXER_MUSIC_CHANNEL, kLawFadeInSeconds, kLawFadeInWaitSeconds));
}

void AudioManager::StopPlayLaw(float fadeDuration) {
  Sound& music = RequireSound(MUSIC_PLAYER);
  StartFade(FadeOutStopMusic(*music.source, MIXER_MUSIC_CHANNEL, fadeDuration));
}

void AudioManager::TogglePlayCity(bool play) {
  if (WarnIfMissing(secondaryMusicSound, MUSIC_PLAYER_ALT)) return;
  AudioSource& source = *secondaryMusicSound->source;
  if (!play) {
    cityMusicOn.Stop();
    Replace(cityMusicOff,
            StartFade(FadeOutStopMusic(source, MIXER_SECONDARY_MUSIC_CHANNEL, kCityOutSeconds)));
    return;
  }
  cityMusicOff.Stop();
  const LawMusicClip* city = FindLawClip(CITY_CLIP);
  if (!city) ZeltUtility::LogWarning(std::string("Law music clip ") + CITY_CLIP + " not found!");
  source.SetClip(city ? city->clip : nullptr);
  source.SetLoop(true);
  Replace(cityMusicOn,
          StartFade(FadeInMusic(source, MIXER_SECONDARY_MUSIC_CHANNEL, kCityInSeconds, 0)));
}

void AudioManager::Load(Kelo::Platform::Settings& settings) {
  BaseAudioManager::Load(settings);
  sounds = ReadSounds(settings, "sounds");
  lawMusicClips = ReadCodedClips(settings, "lawMusicClips");
  deathMusicClips = ReadCodedClips(settings, "deathMusicClips");
}

void AudioManager::Awake() {
  BaseAudioManager::Awake();
  std::size_t slot = 0;
  for (Sound& sound : sounds) {
    sound.clip = FindClip(sound.clipName);
    sound.source = &CreateSource(sound.audioMixerGroup);
    sound.source->SetClip(sound.clip);
    sound.source->SetLoop(sound.loop);
    if (sound.name.find(BLACKHOLE_PREFIX) != std::string::npos && slot < blackholes.size())
      blackholes[slot++] = &sound;
  }
  for (CodedClip& clip : lawMusicClips) clip.clip = FindClip(clip.clipName);
  for (CodedClip& clip : deathMusicClips) clip.clip = FindClip(clip.clipName);
  secondaryMusicSound = FindSound(MUSIC_PLAYER_ALT);
  sfxAlt = FindSound(SFX_ALT);
  cardSuck = FindSound(WIDGET_SUCK_CLIP);
}

void AudioManager::Start() {
  LoadVolumes();
}

}  // namespace ZeltAudio
