// LawBtnBalanceAnimationManager: the law button of the bar, with its balance and the beacon
// that tells the player the law changed since they last looked at the city.
//
// The beacon's state lives in the preference "law_notification_on" (1 shown, 0 not; default 0),
// so a notification the player has not looked at survives a restart of the game. When the
// button is enabled (and the core keeper is connected) it shows the current level on its balance
// without the change's motion; once
// enabled, a new card whose law level differs lights the beacon ("Notifica"), plays the sound
// "notification" and plays the balance's move to the new level.
//
// Scene settings: "balanceAnimator" (Animator: bool "ACTIVE"; triggers "VB 2" .. "HM 2" and
// their " INACT" forms), "notificationBeacon" (object with an Animator that has "Notifica").
// The law level is read through the core keeper; a level outside -2..2 shows the nearest one
// with a warning. Operations the scenes bind: ToggleBtnStaus, DeactivateNotification.
// Thread: main only.
#pragma once

#include <vector>

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "runtime/task.h"

class LawBtnBalanceAnimationManager : public Kelo::Platform::Component {
 public:
  static constexpr const char* kPreference = "law_notification_on";

  Kelo::Platform::Ref<Kelo::Platform::Animator> balanceAnimator;
  Kelo::Platform::Ref<Kelo::Platform::GameObject> notificationBeacon;

  // Sets the balance's "ACTIVE" flag: on while the law tab is the one shown (the bar calls it).
  virtual void ToggleBtnStaus(bool active);
  // Hides the beacon and forgets the notification across restarts (the city calls it when its
  // view closes).
  virtual void DeactivateNotification();
  // Plays the balance trigger of each law level (-2..2) in order.
  virtual void PlayBalanceAnimation(const std::vector<int>& levels);

  int currentLawLevel() const { return currentLawLevel_; }
  bool balanceEnabled() const { return balanceEnabled_; }
  const std::vector<int>& triggerIndexes() const { return triggerIndexes_; }

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Start() override;
  void OnEnable() override;

 private:
  void OnNewCardDraw();
  void StoreNotification(int on);
  ZeltUtility::Task<void> ShowLevel();

  int currentLawLevel_ = 0;
  std::vector<int> triggerIndexes_;
  bool balanceEnabled_ = false;
  bool subscribed_ = false;
};
