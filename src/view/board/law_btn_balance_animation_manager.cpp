/*
 * Keeps the law button in step with the law level and lights a beacon when the level changes.
 * Enabling the button starts a sequence that waits for a readable level, takes it as the baseline
 * and only then lets new cards be compared with it. A card with a different level lights the
 * beacon, stores that in the preferences, plays a sound and sets the level's trigger. The stored
 * value brings the beacon back at the next start, until DeactivateNotification clears it.
 */
#include "view/board/law_btn_balance_animation_manager.h"

#include <exception>
#include <optional>
#include <string>

#include "controller/audio_keeper.h"
#include "platform/settings.h"
#include "runtime/log.h"
#include "runtime/preferences.h"
#include "runtime/scheduler.h"
#include "view/board/law_level_reader.h"
#include "view/board/law_levels.h"
#include "view/flow/game_events.h"
#include "view/flow/scene_services.h"

namespace {
constexpr const char* kWho = "LawBtnBalanceAnimationManager";
}

void LawBtnBalanceAnimationManager::Load(Kelo::Platform::Settings& s) {
  s.Bind("balanceAnimator", balanceAnimator);
  s.Bind("notificationBeacon", notificationBeacon);
}

void LawBtnBalanceAnimationManager::Start() {
  // The flag is set only when an event bus was there to listen to, and it keeps a further Start
  // from registering the handler twice.
  if (!subscribed_) {
    if (auto* events = ZeltEventSystem::GameEvents::current) {
      ZeltEventSystem::GameEvents::Listen(events->onNewCardDraw, *this, [this] { OnNewCardDraw(); });
      subscribed_ = true;
    }
  }
  const bool on = ZeltViewGraphics::SceneServices::preferences().GetInt(kPreference, 0) == 1;
  if (notificationBeacon) notificationBeacon->SetActive(on);
}

void LawBtnBalanceAnimationManager::OnEnable() {
  StartSequence(ShowLevel(), "LawBtnBalanceAnimationManager.ShowLevel");
}

ZeltUtility::Task<void> LawBtnBalanceAnimationManager::ShowLevel() {
  // One frame, then as many as it takes the scene flow to connect the core keeper: the button
  // is shown with the scene, before the game core is handed over.
  std::optional<int> level;
  do {
    co_await ZeltUtility::NextFrame();
    level = ZeltViewGraphics::ReadShownLawLevel(kWho);
  } while (!level);
  // The baseline has to be in place before balanceEnabled_ is set, since OnNewCardDraw compares
  // against it as soon as the flag is true.
  currentLawLevel_ = *level;
  const std::string trigger = ZeltViewGraphics::InactiveBalanceTrigger(currentLawLevel_);
  if (!trigger.empty() && balanceAnimator) balanceAnimator->SetTrigger(trigger);
  balanceEnabled_ = true;
}

void LawBtnBalanceAnimationManager::OnNewCardDraw() {
  if (!balanceEnabled_) return;
  const auto level = ZeltViewGraphics::ReadShownLawLevel(kWho);
  // An unreadable level is skipped and leaves the baseline alone, so a change is still noticed on
  // a later card.
  if (!level || *level == currentLawLevel_) return;
  if (notificationBeacon) {
    notificationBeacon->SetActive(true);
    if (auto* beacon = notificationBeacon->GetComponent<Kelo::Platform::Animator>())
      beacon->SetTrigger("Notifica");
  }
  StoreNotification(1);
  ZeltController::AudioKeeper::instance().Play("notification");
  // Moving the baseline makes each change notify once: going from 0 to -1 lights the beacon, and
  // the next card at -1 returns early.
  currentLawLevel_ = *level;
  triggerIndexes_ = {currentLawLevel_};
  PlayBalanceAnimation(triggerIndexes_);
}

void LawBtnBalanceAnimationManager::ToggleBtnStaus(bool active) {
  if (balanceAnimator) balanceAnimator->SetBool("ACTIVE", active);
}

void LawBtnBalanceAnimationManager::DeactivateNotification() {
  if (notificationBeacon) notificationBeacon->SetActive(false);
  StoreNotification(0);
}

void LawBtnBalanceAnimationManager::PlayBalanceAnimation(const std::vector<int>& levels) {
  if (!balanceAnimator) return;
  for (int level : levels)
    balanceAnimator->SetTrigger(ZeltViewGraphics::BalanceTrigger(ZeltViewGraphics::ShownLawLevel(level, kWho)));
}

// SetInt comes first, so the value holds for this run even if Save throws. Catching the exception
// here lets OnNewCardDraw go on to the sound and the motion.
void LawBtnBalanceAnimationManager::StoreNotification(int on) {
  auto& preferences = ZeltViewGraphics::SceneServices::preferences();
  preferences.SetInt(kPreference, on);
  try {
    preferences.Save();
  } catch (const std::exception& e) {
    // The beacon still shows for this run; only its survival across a restart is lost.
    ZeltUtility::LogWarning(std::string("The law notification could not be saved: ") + e.what());
  }
}
