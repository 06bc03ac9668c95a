/*
 * Passes sound requests on to the player currently set and drops them when there is none. PlayLaw
 * alone translates its argument, from a law level to a clip code. The shared keeper sits in a
 * static holder that instance() fills on demand.
 */
#include "controller/audio_keeper.h"

#include <utility>

namespace ZeltController {
namespace {

// Returns the pointer itself by reference, so that callers can fill or replace it.
std::shared_ptr<AudioKeeper>& SharedAudioKeeper() {
  static std::shared_ptr<AudioKeeper> keeper;
  return keeper;
}

}  // namespace

AudioKeeper& AudioKeeper::instance() {
  auto& keeper = SharedAudioKeeper();
  if (!keeper) keeper = std::make_shared<AudioKeeper>();
  return *keeper;
}

// A reference obtained earlier from instance() dangles once its keeper is replaced, unless another
// shared_ptr still holds that keeper.
void AudioKeeper::SetInstance(std::shared_ptr<AudioKeeper> keeper) {
  SharedAudioKeeper() = std::move(keeper);
}

void AudioKeeper::LoadVolumes() {
  if (audioManager) audioManager->LoadVolumes();
}

void AudioKeeper::Play(const std::string& clipName) {
  if (audioManager) audioManager->Play(clipName);
}

void AudioKeeper::PlayBlackhole(int blackholeId) {
  if (audioManager) audioManager->PlayBlackhole(blackholeId);
}

void AudioKeeper::PlayCardSuck() {
  if (audioManager) audioManager->PlayCardSuck();
}

void AudioKeeper::PlayReboot(const std::string& clipName, bool play) {
  if (audioManager) audioManager->PlayReboot(clipName, play);
}

void AudioKeeper::PlayLaw(int lawLevel) {
  if (audioManager) audioManager->PlayLaw(LawMusicName(lawLevel));
}

void AudioKeeper::ToggleCityPlay(bool play) {
  if (audioManager) audioManager->TogglePlayCity(play);
}

void AudioKeeper::StopPlayLaw(float fadeDuration) {
  if (audioManager) audioManager->StopPlayLaw(fadeDuration);
}

// Level 0 has no case of its own and takes the default, as 3 or -3 do.
const char* AudioKeeper::LawMusicName(int lawLevel) {
  switch (lawLevel) {
    case -2:
      return "vb2";
    case -1:
      return "vb1";
    case 1:
      return "hm1";
    case 2:
      return "hm2";
    default:
      return "neutral";
  }
}

}  // namespace ZeltController
