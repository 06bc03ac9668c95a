#include "view/city/city_animation_manager.h"

#include <algorithm>
#include <array>
#include <exception>

#include "controller/audio_keeper.h"
#include "controller/core_keeper.h"
#include "localization/translations.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/light2d.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "runtime/log.h"
#include "runtime/scheduler.h"
#include "view/board/law_btn_balance_animation_manager.h"
#include "view/flow/game_events.h"
#include "view/flow/scene_services.h"

namespace ZeltViewGraphics {
namespace {

constexpr int kLowestLevel = -2;
constexpr int kHighestLevel = 2;
constexpr std::array<const char*, 5> kNames{"wokeopolis", "liberal", "neutral", "conservative",
                                            "fundamentalist"};
constexpr std::array<const char*, 5> kTriggers{"AI 2", "AI 1", "NEUTRAL", "HM 1", "HM 2"};

std::size_t IndexOf(int level) {
  return static_cast<std::size_t>(std::clamp(level, kLowestLevel, kHighestLevel) - kLowestLevel);
}

std::string Translated(const std::string& key) {
  const auto& table = SceneServices::translations().LOCALIZATION();
  const auto found = table.find(key);
  return found == table.end() ? std::string() : found->second;
}

}  // namespace

const char* CityAnimationManager::LawLevelName(int level) { return kNames[IndexOf(level)]; }
const char* CityAnimationManager::CityTrigger(int level) { return kTriggers[IndexOf(level)]; }

void CityAnimationManager::Load(Kelo::Platform::Settings& settings) {
  settings.Bind("cityAnimator", cityAnimator);
  settings.Bind("lawBtnBalanceAnimationManager", lawBtnBalanceAnimationManager);
  settings.Bind("title", title);
  settings.Bind("description", description);
  settings.BindList("citySkylights", citySkylights);
  settings.Bind("cityCurrent", cityCurrent);
  settings.Bind("cityPrevious", cityPrevious);
  levelColors.clear();
  for (const std::string& hex : settings.Strings("levelColors")) {
    const auto color = Kelo::Platform::Color::FromHex(hex);
    if (!color) settings.Fail("levelColors", "expected colours \"#RRGGBB(AA)\"");
    levelColors.push_back(*color);
  }
}

int CityAnimationManager::ReadLawLevel() const {
  int level = currentLawLevel;
  try {
    level = ZeltController::CoreKeeper::instance().GetCurrentLawRate();
  } catch (const std::exception& error) {
    ZeltUtility::LogWarning(std::string("CityAnimationManager: no law level: ") + error.what());
    return currentLawLevel;
  }
  if (level < kLowestLevel || level > kHighestLevel) {
    ZeltUtility::LogWarning("CityAnimationManager: law level " + std::to_string(level) +
                            " is outside -2..2; the city shows level " +
                            std::to_string(std::clamp(level, kLowestLevel, kHighestLevel)));
  }
  return level;
}

void CityAnimationManager::Initialize() {
  if (!subscribed_) {
    // The flow calls Initialize twice; one subscription each is enough.
    if (auto* events = ZeltEventSystem::GameEvents::current) {
      ZeltEventSystem::GameEvents::Listen(events->onNewCardDraw, *this, [this] { OnNewCardDraw(); });
      subscribed_ = true;
    }
    languageSubscription_ =
        SceneServices::translations().OnLanguageChanged().Subscribe([this] { SetTexts(); });
  }
  currentLawLevel = ReadLawLevel();
  newCityLawAnimationLoaded = false;
  SetTexts();
}

void CityAnimationManager::SetTexts() {
  const std::string name = LawLevelName(currentLawLevel);
  if (title) {
    title->SetText(Translated("law.title_" + name));
    if (levelColors.size() == kNames.size()) title->color = levelColors[IndexOf(currentLawLevel)];
  }
  if (description) description->SetText(Translated("law.descr_" + name));
}

void CityAnimationManager::OnNewCardDraw() {
  const int level = ReadLawLevel();
  if (level == currentLawLevel) return;
  currentLawLevel = level;
  newCityLawAnimationLoaded = false;
  SetTexts();
  ZeltUtility::LogInformation("Law changed!");
  ZeltController::AudioKeeper::instance().PlayLaw(level);
}

void CityAnimationManager::OnEnable() {
  StartSequence(StartCityMusic(), "city music");
  StartSequence(PlayCityAnimation(), "city animation");
  StartSequence(LightUp(), "city lights");
}

void CityAnimationManager::OnDisable() {
  // Disabling has already cancelled the three sequences.
  ZeltController::AudioKeeper::instance().ToggleCityPlay(false);
  if (cityAnimator) savedState = cityAnimator->GetCurrentState(0);
  if (lawBtnBalanceAnimationManager) lawBtnBalanceAnimationManager->DeactivateNotification();
  SetSkylights(0, citySkylights.size());
}

ZeltUtility::Task<void> CityAnimationManager::StartCityMusic() {
  co_await ZeltUtility::Delay(kMusicDelayMs);
  if (isActiveAndEnabled()) ZeltController::AudioKeeper::instance().ToggleCityPlay(true);
}

ZeltUtility::Task<void> CityAnimationManager::PlayCityAnimation() {
  // The animator starts over when the view is shown; a frame later it can be set.
  co_await ZeltUtility::NextFrame();
  if (!cityAnimator) co_return;
  if (newCityLawAnimationLoaded && savedState && !savedState->state.empty()) {
    cityAnimator->Play(savedState->state, 0, savedState->normalizedTime);
    co_return;
  }
  KeepTheCityShownUnderTheNewOne();
  cityAnimator->SetTrigger(CityTrigger(currentLawLevel));
  co_await ZeltUtility::Delay(kAnimationPlayedMs);
  if (isActiveAndEnabled()) newCityLawAnimationLoaded = true;
}

ZeltUtility::Task<void> CityAnimationManager::LightUp() {
  double elapsed = 0;
  SetSkylights(0, 2);
  while (elapsed < kLightUpSeconds) {
    co_await ZeltUtility::NextFrame();
    elapsed += engine().clock().deltaTime();
    SetSkylights(static_cast<float>(std::min(elapsed / kLightUpSeconds, 1.0)), 2);
  }
  SetSkylights(1, 2);
}

void CityAnimationManager::KeepTheCityShownUnderTheNewOne() {
  if (!cityCurrent || !cityPrevious) return;
  for (const auto& child : cityCurrent->children()) {
    auto* shown = child->GetComponent<Kelo::Platform::Image>();
    auto* under = cityPrevious->Find(child->name());
    auto* image = under ? under->GetComponent<Kelo::Platform::Image>() : nullptr;
    if (shown && image) image->SetSprite(shown->sprite());
  }
}

void CityAnimationManager::SetSkylights(float intensity, std::size_t count) {
  for (std::size_t i = 0; i < citySkylights.size() && i < count; ++i)
    if (citySkylights[i]) citySkylights[i]->SetIntensity(intensity);
}

}  // namespace ZeltViewGraphics
