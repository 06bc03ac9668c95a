// LawBtnBalanceAnimationManager: the law button of the bar, with its balance and the beacon
// that tells the player the law changed since they last looked at the city.
//
// Today this is its place on the law button and the operations the bar and the city call; they
// do nothing yet. The balance animation and the notification fill these same operations.
#pragma once

#include <vector>

#include "platform/component.h"

class LawBtnBalanceAnimationManager : public Kelo::Platform::Component {
 public:
  // Sets the balance's "ACTIVE" flag: on while the law tab is the one shown (the bar calls it).
  virtual void ToggleBtnStaus(bool /*active*/) {}
  // Hides the beacon and forgets the notification across restarts (the city calls it when its
  // view closes).
  virtual void DeactivateNotification() {}
  // Plays the balance trigger of each law level (-2..2) in order.
  virtual void PlayBalanceAnimation(const std::vector<int>& /*levels*/) {}
};
