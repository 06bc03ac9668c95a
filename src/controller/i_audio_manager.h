// IAudioManager: what the audio keeper asks of the game scene's audio player.
//
// The controller layer sits below the presentation, so it cannot name the scene's audio
// manager; the presentation's player implements this interface and hands itself to
// AudioKeeper::init. Each operation starts or stops sounds and fades that then advance with
// the frame loop; none of them reports a failure (a missing sound or clip is the player's to
// log).
//
// Thread: main thread only.
#pragma once

#include <string>

namespace ZeltController {

class IAudioManager {
 public:
  virtual ~IAudioManager() = default;

  // Applies the stored music and effects volumes to every channel.
  virtual void LoadVolumes() = 0;
  // Plays the sound of that name.
  virtual void Play(const std::string& clipName) = 0;
  // Fades in the hum of the answer position the card is dragged towards (0..3) and out the
  // others; -1 fades every hum out.
  virtual void PlayBlackhole(int blackholeId) = 0;
  // Cuts the hums and plays the sound of the card flying out.
  virtual void PlayCardSuck() = 0;
  // Silences the effects and the law music and plays (play = true) or stops the death theme
  // whose code is clipName ("reboot", "gameover").
  virtual void PlayReboot(const std::string& clipName, bool play) = 0;
  // Plays, or cross-fades to, the law music clip with that code ("vb2", "vb1", "neutral",
  // "hm1", "hm2").
  virtual void PlayLaw(const std::string& name) = 0;
  // Fades the city music in (true) or out (false).
  virtual void TogglePlayCity(bool play) = 0;
  // Fades the law music out over fadeDuration seconds and stops it.
  virtual void StopPlayLaw(float fadeDuration) = 0;
};

}  // namespace ZeltController
