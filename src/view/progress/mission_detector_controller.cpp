#include "view/progress/mission_detector_controller.h"

#include "platform/settings.h"
#include "platform/toggle.h"
#include "runtime/log.h"
#include "runtime/preferences.h"
#include "view/flow/game_events.h"
#include "view/flow/scene_services.h"

namespace ZeltViewGraphics {

bool MissionDetectorController::IsOn() {
  return SceneServices::preferences().GetInt(kPreferenceKey, 1) == 1;
}

void MissionDetectorController::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("toggle", toggle);
}

void MissionDetectorController::Awake() {
  if (!toggle) toggle = GetComponent<Kelo::Platform::Toggle>();
  if (!toggle) return;
  Kelo::Platform::Ref<MissionDetectorController> self(this);
  toggle->onValueChanged.Add([self](bool on) {
    if (self) self->OnToggleChanged(on);
  });
}

void MissionDetectorController::OnEnable() {
  if (toggle) toggle->SetIsOnWithoutNotify(IsOn());
}

void MissionDetectorController::OnToggleChanged(bool on) {
  ZeltUtility::Preferences& preferences = SceneServices::preferences();
  preferences.SetInt(kPreferenceKey, on ? 1 : 0);
  try {
    preferences.Save();
  } catch (const std::exception& error) {
    ZeltUtility::LogWarning(std::string("MissionDetectorController: ") + error.what());
  }
  if (auto* events = ZeltEventSystem::GameEvents::current) events->MissionDetectorToggle();
}

}  // namespace ZeltViewGraphics
