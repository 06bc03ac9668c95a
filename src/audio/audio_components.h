// Registers the audio layer's components under their class names, so scene files create them
// and buttons, sliders and animation events call their operations:
//   AudioManager: LoadVolumes, Play (string), PlayBlackhole (int), StopBlackholeFades (int),
//     PlayCardSuck, PlayLaw (string), StopPlayLaw (float), TogglePlayCity (bool),
//     PlayReboot ({"name": string, "play": bool}, play defaulting to true)
//   LoadingSceneLoadingAudioHandler: Play (int), Stop (int)
//   VolumeSettings: SetMusicVolume (float), SetSFXVolume (float), PlayTapSound
// Call once per registry, before scenes load (a second call throws std::logic_error, as the
// registry does for any type registered twice). Thread: main only.
#pragma once

namespace Kelo::Platform {
class ComponentRegistry;
}

namespace ZeltAudio {

void RegisterAudioComponents(Kelo::Platform::ComponentRegistry& registry);

}  // namespace ZeltAudio
