// BeaconController: the lamp at one corner of the card. It lights while the response of its
// corner is selected, plays its "taken" animation when that response is confirmed, and shows a
// lock while the response is blocked.
//
// It drives an animator whose controller has the booleans "Active" and "Lock" and the
// triggers named by confirmAction ("Take") and appearAction ("Appear"). Activate, Dectivate
// and Confirm change the animator only when the lamp's state changes; Lock always sets "Lock".
//
// Scene settings: "beaconAnimator" (path of the Animator, default this object's), "confirmAction",
// "appearAction". Thread: main only.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {
class Animator;
class Settings;
}  // namespace Kelo::Platform

namespace ZeltViewGraphics {

class BeaconController : public Kelo::Platform::Component {
 public:
  Kelo::Platform::Ref<Kelo::Platform::Animator> beaconAnimator;
  std::string confirmAction = "Take";
  std::string appearAction = "Appear";

  bool active() const { return active_; }
  bool locked() const { return locked_; }

  // Lights the lamp (when it is not lit).
  void Activate();
  // Puts the lamp out (when it is lit). Reset is the same.
  void Dectivate();
  void Reset() { Dectivate(); }
  // The response was confirmed: fires confirmAction and puts the lamp out (when it is lit).
  void Confirm();
  void Appear();
  void Lock();
  void Unlock();

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Awake() override;

 private:
  void SetBool(const char* name, bool value);

  bool active_ = false;
  bool locked_ = false;
};

}  // namespace ZeltViewGraphics
