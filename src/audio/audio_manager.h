// AudioManager: the game scene's sound — law music by law level, city music over it, the death
// themes, the card's four hums and short effects by name. The presentation reaches it through
// ZeltController::AudioKeeper, whose interface it implements.
//
// Scene settings:
//   "sounds"          list of sounds (sound.h); roles by name: "music_player" (law music),
//                     "music_player_alt" (city music), "sfx_alt" (death themes), "card_suck",
//                     and the hums "blackhole_0" .. "blackhole_3" (answer positions)
//   "lawMusicClips"   [{"code", "clip"}] for "vb2", "vb1", "neutral", "hm1", "hm2", "city"
//   "deathMusicClips" [{"code", "clip"}] for "reboot", "gameover"
//   "fadeDuration"    the law music's cross-fade in seconds (2)
// When it awakes every sound gets a stopped player with its clip, channel and loop flag, and
// every sound whose name contains "blackhole_" takes the next of the four hum slots, in list
// order (slot i is faded on channel "Blackhole" + i, so its sound belongs in that group;
// sounds beyond four are not slotted). When it starts it applies the stored volumes
// (LoadVolumes). The sound list is fixed from then on: the role and slot pointers point into
// it.
//
// Failures: a missing sound, law clip or role sound logs a warning and changes nothing, except
// that a missing "music_player" sound (PlayLaw, StopPlayLaw, PlayReboot) or death clip
// (PlayReboot) is the caller's error: std::runtime_error, thrown before anything changes. A
// clip whose file is missing was logged when the component awoke; its sound plays nothing.
//
// Remembered fades: the four slots' fade-in and fade-out and the city's fade-in and fade-out
// are kept so that later calls can stop them. Whenever a remembered fade is replaced by a new
// one, the old one is stopped first: a forgotten fade would go on running and could stop the
// player after a newer fade-in had started it.
//
// Operations expect the component to have awoken: its players exist from then on.
//
// While the process's AudioKeeper holds this manager, the manager must outlive that use; it
// clears the keeper itself when it goes. Thread: main only.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "audio/base_audio_manager.h"
#include "controller/i_audio_manager.h"

namespace ZeltAudio {

class AudioManager : public BaseAudioManager, public ZeltController::IAudioManager {
 public:
  static constexpr const char* MUSIC_PLAYER = "music_player";
  static constexpr const char* MUSIC_PLAYER_ALT = "music_player_alt";
  static constexpr const char* SFX_ALT = "sfx_alt";
  static constexpr const char* BLACKHOLE_PREFIX = "blackhole_";
  static constexpr const char* CITY_CLIP = "city";
  static constexpr const char* REBOOT_CLIP = "reboot";
  static constexpr const char* GAMEOVER_CLIP = "gameover";
  static constexpr const char* TAP_CLIP = "tap";
  static constexpr const char* NOTIF_CLIP = "notification";
  static constexpr const char* WIDGET_SUCK_CLIP = "card_suck";
  static constexpr const char* WIDGET_LOAD_CLIP = "card_load";
  static constexpr const char* LAW_NEUTRAL_CLIP = "neutral";
  static constexpr const char* LAW_VB1_CLIP = "vb1";
  static constexpr const char* LAW_VB2_CLIP = "vb2";
  static constexpr const char* LAW_HM1_CLIP = "hm1";
  static constexpr const char* LAW_HM2_CLIP = "hm2";

  // Fade times, in seconds.
  static constexpr float kLawFadeInSeconds = 4;
  static constexpr float kLawFadeInWaitSeconds = 1;
  static constexpr float kHumInSeconds = 3;
  static constexpr float kHumOutSeconds = 1;
  static constexpr float kHumsReleasedSeconds = 2;
  static constexpr float kQuickFadeSeconds = 0.1f;
  static constexpr double kSfxAltDelaySeconds = 0.2;
  static constexpr float kCityInSeconds = 3;
  static constexpr float kCityOutSeconds = 1;

  // Linear volumes when nothing is stored.
  static constexpr float kDefaultMusicVolume = 0.25f;
  static constexpr float kDefaultSfxVolume = 0.5f;

  AudioManager() = default;
  ~AudioManager() override;

  std::vector<Sound> sounds;
  std::vector<LawMusicClip> lawMusicClips;
  std::vector<DeathMusicClip> deathMusicClips;

  // Roles, found by name when the component awakes; null when the list lacks them.
  Sound* secondaryMusicSound = nullptr;
  Sound* sfxAlt = nullptr;
  Sound* cardSuck = nullptr;
  std::array<Sound*, kBlackholeSlots> blackholes{};
  std::array<Fade, kBlackholeSlots> blackholeStartFades;
  std::array<Fade, kBlackholeSlots> blackholeEndFades;
  // Set by the first PlayLaw; from then on PlayLaw cross-fades.
  bool lawMusicIsPlaying = false;
  Fade cityMusicOn;
  Fade cityMusicOff;

  // The first sound of that name, or null.
  Sound* FindSound(std::string_view name);
  // The first law or death clip with that code, or null.
  const LawMusicClip* FindLawClip(std::string_view code) const;
  const DeathMusicClip* FindDeathClip(std::string_view code) const;

  // Music ("musicVolume", default 0.25) to the two music channels; effects ("sfxVolume",
  // default 0.5) to "SFXVolume", "SFXAltVolume" and the four hum channels.
  void LoadVolumes() override;
  // Plays the sound of that name from its start; warns "Sound <name> not found!" without one.
  void Play(const std::string& name) override;
  // blackholeId: the answer position the card is pulled towards (0..3), or -1 when it is
  // released. -1 fades every hum out over 2 s; otherwise the hum named "blackhole_<id>" fades
  // in over 3 s and the others out over 1 s. Each slot's earlier fades are stopped first.
  void PlayBlackhole(int blackholeId) override;
  // Stops slot id's remembered fade-in and fade-out and forgets them. Expects 0 <= id < 4
  // (others are ignored).
  void StopBlackholeFades(int id);
  // Fades every hum out over 0.1 s, then plays "card_suck".
  void PlayCardSuck() override;
  // Silences "SFXVolume" (until the next LoadVolumes), fades the law music out over 0.1 s and
  // plays (play) or stops the death theme of code `name` on the "sfx_alt" player.
  void PlayReboot(const std::string& name, bool play) override;
  // Fades "sfx_alt" out over 0.1 s; with play, 0.2 s later gives it `clip` (null: none) and
  // `loop` and fades it in over 0.1 s.
  void PlayWithSfxAlt(std::shared_ptr<Kelo::Platform::AudioClip> clip, bool play, bool loop);
  // Plays the law music of code `name`, looping: the first time after 1 s with a 4 s fade-in,
  // afterwards as a cross-fade of fadeDuration each way. An unknown code warns "Law music clip
  // <name> not found!" and leaves the music as it is.
  void PlayLaw(const std::string& name) override;
  // Fades the law music out over fadeDuration seconds and stops it; the next PlayLaw still
  // cross-fades.
  void StopPlayLaw(float fadeDuration) override;
  // true: the "city" clip, looping, fades in over 3 s on "SecondaryMusicVolume"; false: the
  // city music fades out over 1 s and stops.
  void TogglePlayCity(bool play) override;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;
  void Start() override;

 private:
  Sound& RequireSound(const char* name);
  bool WarnIfMissing(const Sound* sound, const char* name) const;
};

}  // namespace ZeltAudio
