// MissionDetectorController: the roadmap's on/off switch of the mission detector.
//
// The toggle shows the preference "missionDetector" (1, the default, when on); changing it
// stores the new value at once and raises the game's mission detector event, on which the
// roadmap and the button bar look at the table card again.
//
// Scene settings: "toggle" (default: the Toggle on this object). Thread: main only.
#pragma once

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {
class Toggle;
}

namespace ZeltViewGraphics {

class MissionDetectorController : public Kelo::Platform::Component {
 public:
  static constexpr const char* kPreferenceKey = "missionDetector";

  Kelo::Platform::Ref<Kelo::Platform::Toggle> toggle;

  // Whether the detector is on, from the scene's preferences.
  static bool IsOn();
  // Stores the state and raises the event.
  void OnToggleChanged(bool on);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;
  void OnEnable() override;
};

}  // namespace ZeltViewGraphics
