#include "audio/audio_components.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "audio/audio_manager.h"
#include "audio/loading_scene_loading_audio_handler.h"
#include "audio/volume_settings.h"
#include "platform/component_registry.h"

namespace ZeltAudio {

void RegisterAudioComponents(Kelo::Platform::ComponentRegistry& registry) {
  registry.Register<AudioManager>("AudioManager")
      .Operation("LoadVolumes", &AudioManager::LoadVolumes)
      .Operation("Play", &AudioManager::Play)
      .Operation("PlayBlackhole", &AudioManager::PlayBlackhole)
      .Operation("StopBlackholeFades", &AudioManager::StopBlackholeFades)
      .Operation("PlayCardSuck", &AudioManager::PlayCardSuck)
      .Operation("PlayLaw", &AudioManager::PlayLaw)
      .Operation("StopPlayLaw", &AudioManager::StopPlayLaw)
      .Operation("TogglePlayCity", &AudioManager::TogglePlayCity)
      .OperationWith("PlayReboot", [](AudioManager& manager, const nlohmann::json& argument) {
        if (!argument.is_object() || !argument.contains("name") || !argument["name"].is_string())
          throw std::invalid_argument("PlayReboot expects {\"name\": text, \"play\": bool}");
        manager.PlayReboot(argument["name"].get<std::string>(), argument.value("play", true));
      });
  registry.Register<LoadingSceneLoadingAudioHandler>("LoadingSceneLoadingAudioHandler")
      .Operation("Play", &LoadingSceneLoadingAudioHandler::Play)
      .Operation("Stop", &LoadingSceneLoadingAudioHandler::Stop);
  registry.Register<ZeltUtility::VolumeSettings>("VolumeSettings")
      .Operation("SetMusicVolume", &ZeltUtility::VolumeSettings::SetMusicVolume)
      .Operation("SetSFXVolume", &ZeltUtility::VolumeSettings::SetSFXVolume)
      .Operation("PlayTapSound", &ZeltUtility::VolumeSettings::PlayTapSound);
}

}  // namespace ZeltAudio
