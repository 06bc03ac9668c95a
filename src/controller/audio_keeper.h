// AudioKeeper: the facade through which the presentation's components reach the game scene's
// audio player, so that none of them needs to find the player itself.
//
// The keeper holds the player the game scene gave it (init) and forwards each call. Until a
// player is given, and after the scene clears it with init(nullptr), every call does nothing:
// the loading scene and headless runs have no game-scene player. The player is borrowed: the
// scene that owns it must clear it (or replace the keeper) before destroying it.
//
// Instances: the presentation uses instance(), which is created on first use; tests construct
// their own.
//
// Thread: main thread only.
#pragma once

#include <memory>
#include <string>

#include "controller/i_audio_manager.h"

namespace ZeltController {

class AudioKeeper {
 public:
  // am: borrowed, may be null.
  explicit AudioKeeper(IAudioManager* am = nullptr) : audioManager(am) {}

  // The process's keeper: the one given to SetInstance, else one created on first use.
  static AudioKeeper& instance();
  // Replaces the process's keeper; nullptr drops it, so that the next instance() creates a
  // fresh one.
  static void SetInstance(std::shared_ptr<AudioKeeper> keeper);

  // Stores am (borrowed, may be null) as the player every later call goes to.
  void init(IAudioManager* am) { audioManager = am; }
  IAudioManager* GetAudioManager() const { return audioManager; }

  void LoadVolumes();
  void Play(const std::string& clipName);
  void PlayBlackhole(int blackholeId);
  void PlayCardSuck();
  void PlayReboot(const std::string& clipName, bool play);
  // The law music of a law level (-2..2); any other level plays the neutral music.
  void PlayLaw(int lawLevel);
  void ToggleCityPlay(bool play);
  void StopPlayLaw(float fadeDuration);

  // The clip code of a law level: -2 "vb2", -1 "vb1", 0 "neutral", 1 "hm1", 2 "hm2", any
  // other level "neutral".
  static const char* LawMusicName(int lawLevel);

 private:
  IAudioManager* audioManager;
};

}  // namespace ZeltController
