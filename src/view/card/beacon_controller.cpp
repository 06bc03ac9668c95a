#include "view/card/beacon_controller.h"

#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/settings.h"

namespace ZeltViewGraphics {

void BeaconController::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("beaconAnimator", beaconAnimator);
  confirmAction = settings.String("confirmAction", confirmAction);
  appearAction = settings.String("appearAction", appearAction);
}

void BeaconController::Awake() {
  if (!beaconAnimator) beaconAnimator = GetComponent<Kelo::Platform::Animator>();
}

void BeaconController::SetBool(const char* name, bool value) {
  if (beaconAnimator) beaconAnimator->SetBool(name, value);
}

void BeaconController::Activate() {
  if (active_) return;
  SetBool("Active", true);
  active_ = true;
}

void BeaconController::Dectivate() {
  if (!active_) return;
  SetBool("Active", false);
  active_ = false;
}

void BeaconController::Confirm() {
  if (!active_) return;
  if (beaconAnimator) beaconAnimator->SetTrigger(confirmAction);
  SetBool("Active", false);
  active_ = false;
}

void BeaconController::Appear() {
  if (beaconAnimator) beaconAnimator->SetTrigger(appearAction);
}

void BeaconController::Lock() {
  locked_ = true;
  SetBool("Lock", true);
}

void BeaconController::Unlock() {
  if (!locked_) return;
  locked_ = false;
  SetBool("Lock", false);
}

}  // namespace ZeltViewGraphics
