/*
 * Shows each force's rate as a bar, its running effect and protection as icons, the prediction
 * level on the oracle and the law level as a sliding ring. Initialize must come first: it records
 * what is already active, and RefreshIndicators does nothing before it. A new card then updates
 * the icons at once and the bars, oracle and ring a frame later, each compared with the values
 * remembered from the previous refresh. Movements run as tasks, and generation counters stop an
 * older one when a newer one takes over.
 */
#include "view/board/indicator_switch_board.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "controller/core_keeper.h"
#include "platform/engine.h"
#include "platform/settings.h"
#include "runtime/log.h"
#include "runtime/scheduler.h"
#include "view/board/board_reads.h"
#include "view/board/law_levels.h"
#include "view/flow/game_events.h"
#include "view/show.h"

namespace ZeltViewGraphics {

namespace {

using Kelo::Platform::Animator;
using Kelo::Platform::GameObject;
using Kelo::Platform::Image;

constexpr const char* kPredictionEffect = "gl.pred";
constexpr const char* kSafeEffect = "safe";

ZeltController::CoreKeeper& Keeper() { return ZeltController::CoreKeeper::instance(); }

Animator* AnimatorOf(const Kelo::Platform::Ref<GameObject>& object) {
  return object ? object->GetComponent<Animator>() : nullptr;
}
Image* ImageOf(const Kelo::Platform::Ref<GameObject>& object) {
  return object ? object->GetComponent<Image>() : nullptr;
}
void SetAlpha(const Kelo::Platform::Ref<GameObject>& object, float alpha) {
  if (Image* image = ImageOf(object)) image->color.a = alpha;
}
// Rounds left of 5 or fewer fade the icon: alphaValues[rounds] / 255. More leave it as it is.
void FadeByRounds(const Kelo::Platform::Ref<GameObject>& object, int rounds) {
  const auto& alphas = IndicatorSwitchBoard::alphaValues;
  // Outside the table the icon keeps the alpha of the colour its caller has just set.
  if (rounds < 0 || rounds >= static_cast<int>(alphas.size())) return;
  SetAlpha(object, static_cast<float>(alphas[static_cast<std::size_t>(rounds)]) / 255.0f);
}
// The first of "inc", "dec", "freeze" enabled on the indicator.
std::optional<std::string> FirstEnabledEffect(const std::string& code) {
  for (const char* effect : IndicatorSwitchBoard::applicableEffects)
    if (BoardReads::EffectEnabled(effect, code)) return std::string(effect);
  return std::nullopt;
}
// Quick at first and slow at the end: half of the time covers 0.75 of the way.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

}  // namespace

void IndicatorSwitchBoard::Load(Kelo::Platform::Settings& s) {
  if (const auto* list = s.Find("indicators"); list && list->is_array()) {
    // Sized first: the bindings keep the slots' addresses until the scene is built.
    indicators.assign(list->size(), Indicator{});
    for (std::size_t i = 0; i < list->size(); ++i) {
      Kelo::Platform::Settings entry((*list)[i], s.Place("indicators") + "[" + std::to_string(i) + "]",
                                     s.owner(), s.deferred());
      indicators[i].code = entry.String("code", "");
      entry.Bind("number", indicators[i].number);
      entry.Bind("indicatorForeground", indicators[i].indicatorForeground);
      entry.Bind("safeIcon", indicators[i].safeIcon);
      entry.Bind("effectIcon", indicators[i].effectIcon);
    }
  }
  incrementSprite = s.String("incrementSprite", incrementSprite);
  decrementSprite = s.String("decrementSprite", decrementSprite);
  freezeSprite = s.String("freezeSprite", freezeSprite);
  s.Bind("oracleAnimator", oracleAnimator);
  defaultColor = s.GetColor("defaultColor", defaultColor);
  incrementColor = s.GetColor("incrementColor", incrementColor);
  decrementColor = s.GetColor("decrementColor", decrementColor);
  s.Bind("lawRing", lawRing);
  // The list replaces the default colours as a whole. ShowLawLevel uses it only if it has exactly
  // one colour per law level.
  if (const auto* colors = s.Find("lawColors"); colors && colors->is_array()) {
    lawColors.clear();
    for (std::size_t i = 0; i < colors->size(); ++i)
      lawColors.push_back(Kelo::Platform::ParseColor((*colors)[i], s.Place("lawColors")));
  }
  lawPipSpacing = s.Float("lawPipSpacing", lawPipSpacing);
}

void IndicatorSwitchBoard::Initialize() {
  if (!subscribed_) {
    // Without an events object the flag stays false, so a later Initialize tries again; once set,
    // it prevents a second subscription.
    if (auto* events = ZeltEventSystem::GameEvents::current) {
      ZeltEventSystem::GameEvents::Listen(events->onNewCardDraw, *this, [this] { RefreshIndicators(); });
      subscribed_ = true;
    }
  }
  enabledPredEffectName_ = GetEnabledPredictionName();
  enabledEffects_.clear();
  for (const char* code : {"an", "ai", "ex"}) enabledEffects_[code] = std::nullopt;
  // An effect already running now counts as known, so the first refresh shows its icon without the
  // animation for a new effect.
  for (const auto& indicator : indicators)
    enabledEffects_[indicator.code] = FirstEnabledEffect(indicator.code);
  for (const auto& indicator : indicators) {
    enabledSafeIcons_[indicator.code] = BoardReads::EffectEnabled(kSafeEffect, indicator.code);
    // Measured once only, because SetBarY narrows this same rectangle: measured again at rate 50,
    // half the width would pass for the full one.
    if (indicator.indicatorForeground && !fullWidth_.contains(indicator.code))
      fullWidth_[indicator.code] = indicator.indicatorForeground->rect().size.x;
    Show(indicator.effectIcon, false);
    Show(indicator.safeIcon, false);
    PlaceBarAtRate(indicator);
  }
  if (lawRing) lawRingBaseX_ = lawRing->transform.position.x;
  ShowLawLevel(false);
  initialized_ = true;
}

std::optional<std::string> IndicatorSwitchBoard::GetEnabledPredictionName() const {
  if (!BoardReads::EffectEnabled(kPredictionEffect, "")) return std::nullopt;
  // Level "2" gives "pred2", the form that the oracle and preview code compares with.
  return "pred" + BoardReads::EffectLevel(kPredictionEffect, "");
}

const IndicatorSwitchBoard::Indicator* IndicatorSwitchBoard::Find(const std::string& code) const {
  for (const auto& indicator : indicators)
    if (indicator.code == code) return &indicator;
  return nullptr;
}

Animator* IndicatorSwitchBoard::BarAnimator(const Indicator& indicator) const {
  return AnimatorOf(indicator.indicatorForeground);
}

float IndicatorSwitchBoard::BarY(const std::string& code) const {
  const auto it = barY_.find(code);
  return it == barY_.end() ? 0.0f : it->second;
}

int IndicatorSwitchBoard::ShownRate(const std::string& code) const {
  // The target of a running movement, else where the bar stands.
  const auto info = indicatorRateInfo_.find(code);
  const float y = info != indicatorRateInfo_.end() ? info->second.localPosition : BarY(code);
  // The bar's value runs from -20 for rate 0 to 0 for rate 100, so -10 gives 50. Rounding absorbs
  // the float error.
  return static_cast<int>(std::lround(100.0f + 5.0f * y));
}

std::optional<std::string> IndicatorSwitchBoard::EnabledEffect(const std::string& code) const {
  const auto it = enabledEffects_.find(code);
  return it == enabledEffects_.end() ? std::nullopt : it->second;
}

void IndicatorSwitchBoard::SetBarY(const Indicator& indicator, float y) {
  // Stored before the checks below, so ShownRate also works for an indicator without a bar object.
  barY_[indicator.code] = y;
  GameObject* fill = indicator.indicatorForeground.get();
  if (!fill) return;
  const auto full = fullWidth_.find(indicator.code);
  if (full == fullWidth_.end()) return;
  auto layout = fill->rect();
  // The value -20 is an empty bar and 0 a full one; -5 gives 0.75 of the width. The clamp keeps
  // values beyond the range within the frame.
  layout.size.x = full->second * std::clamp(1.0f + y / 20.0f, 0.0f, 1.0f);
  fill->SetRect(layout);
}

void IndicatorSwitchBoard::PlaceBarAtRate(const Indicator& indicator) {
  SetBarY(indicator, BarValue(Keeper().getIndicatorRate(indicator.code)));
}

void IndicatorSwitchBoard::RefreshIndicators() {
  if (!initialized_) return;
  // Copied before ToggleSafeIcon overwrites the current set; ToggleIndicatorRates needs both to
  // see which protection has just ended.
  enabledSafeIconsOld_ = enabledSafeIcons_;
  for (const auto& indicator : indicators) {
    // Every icon animator is switched off first; the toggles switch on only those whose effect has
    // just begun.
    if (Animator* a = AnimatorOf(indicator.effectIcon)) a->SetEnabled(false);
    ToggleEffectIcon(indicator);
    if (Animator* a = AnimatorOf(indicator.safeIcon)) a->SetEnabled(false);
    ToggleSafeIcon(indicator);
  }
  // The icons' updates each take a frame before the bars move.
  StartSequence(AfterIcons(), "IndicatorSwitchBoard.RefreshIndicators");
}

ZeltUtility::Task<void> IndicatorSwitchBoard::AfterIcons() {
  co_await ZeltUtility::NextFrame();
  ToggleIndicatorRates();
  ToggleOracleIcon(false);
  ShowLawLevel(!isFirstIndicatorRefreshment_);
  // Cleared last, because the three calls above all behave differently on the first refresh.
  isFirstIndicatorRefreshment_ = false;
}

// Compares the effect found now with the one from the last refresh. None to "inc" shows the icon
// and plays its animation, and "inc" to "dec" plays it again. "inc" to none keeps the object shown
// but transparent, and the next refresh, seeing none twice, hides it.
void IndicatorSwitchBoard::ToggleEffectIcon(const Indicator& indicator) {
  const std::optional<std::string> found = FirstEnabledEffect(indicator.code);
  const std::optional<std::string> before = enabledEffects_[indicator.code];
  Image* image = ImageOf(indicator.effectIcon);
  if (found && image) {
    const std::string& sprite =
        *found == "inc" ? incrementSprite : *found == "dec" ? decrementSprite : freezeSprite;
    if (!sprite.empty()) image->SetSprite(sprite);
    image->color = *found == "inc" ? incrementColor : *found == "dec" ? decrementColor : defaultColor;
  }
  if (Animator* animator = AnimatorOf(indicator.effectIcon)) {
    Show(indicator.effectIcon, found != before ? true : found.has_value());
    if (!found) {
      if (before) SetAlpha(indicator.effectIcon, 0);  // the end of the shown effect
    } else if (found != before) {
      animator->SetEnabled(true);
      // "inc" and "dec" share the red trigger; sprite and colour tell them apart.
      animator->SetTrigger(*found == "freeze" ? "EffIconSkyBlueOn" : "EffIconRedOn");
    }
  }
  // Must follow the colour assignment above, which would overwrite the faded alpha.
  if (found) FadeByRounds(indicator.effectIcon, BoardReads::EffectRounds(*found, indicator.code));
  enabledEffects_[indicator.code] = found;
}

void IndicatorSwitchBoard::ToggleSafeIcon(const Indicator& indicator) {
  const bool safe = BoardReads::EffectEnabled(kSafeEffect, indicator.code);
  // Protection that has just ended leaves the icon shown at alpha 0 for this refresh; with no
  // change at the next one, it is hidden.
  if (safe != enabledSafeIcons_[indicator.code]) {
    Show(indicator.safeIcon, true);
    if (Animator* animator = AnimatorOf(indicator.safeIcon)) {
      if (safe) {
        animator->SetEnabled(true);
        animator->SetTrigger("EffIconSkyBlueOn");
      } else {
        SetAlpha(indicator.safeIcon, 0);
      }
    }
    enabledSafeIcons_[indicator.code] = safe;
  } else {
    Show(indicator.safeIcon, safe);
  }
  if (safe) {
    // Restores the full colour before the fade, so an alpha of 0 left from an earlier end does not
    // persist.
    if (Image* image = ImageOf(indicator.safeIcon)) image->color = defaultColor;
    FadeByRounds(indicator.safeIcon, BoardReads::EffectRounds(kSafeEffect, indicator.code));
  }
}

void IndicatorSwitchBoard::ToggleIndicatorRates() {
  indicatorRateInfo_.clear();
  std::vector<std::string> moving;
  for (const auto& indicator : indicators) {
    // The bar's present place, which is partway if an earlier movement is still running, so the
    // new one continues from there without a jump.
    const float p = BarY(indicator.code);
    const float y = BarValue(Keeper().getIndicatorRate(indicator.code));
    Animator* animator = BarAnimator(indicator);
    // The first refresh, an unchanged rate or a bar without an animator is placed directly, with
    // no movement.
    if (isFirstIndicatorRefreshment_ || y == p || !animator) {
      if (animator) animator->SetTrigger("Normal");
      SetBarY(indicator, y);
      continue;
    }
    // When protection ended in this refresh, the move looks neutral in either direction. Otherwise
    // going from -10 to -8, rate 50 to 60, is an "Increase".
    const bool safeEnded = enabledSafeIconsOld_[indicator.code] && !enabledSafeIcons_[indicator.code];
    const std::string trigger = safeEnded ? "NeutralMove" : p > y ? "Decrease" : "Increase";
    // A move also ends the answered card's preview: the bar's machine keeps the move and the
    // preview on layers of their own, and "Normal" is the preview's end.
    animator->SetTrigger("Normal");
    animator->SetTrigger(trigger);
    indicatorRateInfo_[indicator.code] = IndicatorRateInfo{trigger, p, y};
    moving.push_back(indicator.code);
  }
  if (!moving.empty())
    StartSequence(MoveBars(++moveGeneration_, std::move(moving)), "IndicatorSwitchBoard.MoveBars");
}

ZeltUtility::Task<void> IndicatorSwitchBoard::MoveBars(std::uint64_t generation,
                                                       std::vector<std::string> codes) {
  // This movement's records: a later refresh replaces the board's own.
  std::vector<std::pair<const Indicator*, IndicatorRateInfo>> records;
  // The records point into the indicators list, so it must not be resized while a movement runs.
  for (const auto& code : codes)
    if (const Indicator* indicator = Find(code)) records.emplace_back(indicator, indicatorRateInfo_[code]);
  // Progress follows the clock and not the number of frames, so a slow frame makes a larger step
  // and the clamp still ends exactly on the target.
  const double start = engine().clock().time();
  for (;;) {
    const float t = static_cast<float>(
        std::clamp((engine().clock().time() - start) / kMoveSeconds, 0.0, 1.0));
    if (generation != moveGeneration_) break;  // a newer refresh moves the bars now
    for (const auto& [indicator, info] : records)
      SetBarY(*indicator, info.prevYVal + (info.localPosition - info.prevYVal) * t);
    if (t >= 1.0f) break;
    co_await ZeltUtility::NextFrame();
  }
  // Also reached when a newer refresh broke the loop: this movement still ends the look it
  // started, "Increase" with "IncreaseOff".
  co_await ZeltUtility::Delay(kMoveLookSeconds * 1000.0);
  for (const auto& [indicator, info] : records)
    if (Animator* animator = BarAnimator(*indicator)) animator->SetTrigger(info.triggerName + "Off");
}

void IndicatorSwitchBoard::ToggleOracleIcon(bool forceAnimation) {
  const std::optional<std::string> name = GetEnabledPredictionName();
  // The first refresh goes on even if the name is unchanged, since Initialize stored it without
  // sending the oracle a trigger.
  if (!forceAnimation && name == enabledPredEffectName_ && !isFirstIndicatorRefreshment_) return;
  std::string trigger;
  if (name == "pred1") trigger = "LV1";
  else if (name == "pred2") trigger = "LV2";
  else if (!name && (enabledPredEffectName_ == "pred1" || enabledPredEffectName_ == "pred2"))
    trigger = "IDLE";
  // Without a trigger the remembered name stays as it was too.
  if (trigger.empty()) return;
  if (oracleAnimator) oracleAnimator->SetTrigger(trigger);
  enabledPredEffectName_ = name;
}

void IndicatorSwitchBoard::EnablePredictions(int position) {
  if (!enabledPredEffectName_) return;
  if (oracleAnimator) oracleAnimator->SetBool("LOOP", false);
  const std::string key = std::to_string(position);
  bool any = false;
  for (const auto& indicator : indicators) {
    Animator* animator = BarAnimator(indicator);
    const auto predictions = Keeper().GetIndicatorPredictions(indicator.code);
    const int* predicted = predictions.Find(key);
    // No prediction for this position: the bar drops any preview left from another position.
    if (!predicted) {
      if (animator) animator->SetTrigger("Normal");
      continue;
    }
    any = true;
    std::string trigger = "Neutral";
    // Only "pred2" tells the direction: at rate 50 a prediction of 60 is "Bonus", while 50 or less
    // is "Malus". A prediction of -1, or another level, stays "Neutral".
    if (*predicted != -1 && enabledPredEffectName_ == "pred2")
      trigger = Keeper().getIndicatorRate(indicator.code) < *predicted ? "Bonus" : "Malus";
    if (animator) animator->SetTrigger(trigger);
  }
  // The oracle loops only if at least one bar has a prediction to show.
  if (any && oracleAnimator) oracleAnimator->SetBool("LOOP", true);
}

void IndicatorSwitchBoard::DisablePredictions(const std::string& operation) {
  if (oracleAnimator) oracleAnimator->SetBool("LOOP", false);
  // On a new card the bars keep their preview here, because the refresh for that card sends each
  // of them "Normal" itself.
  if (operation == "new_card") return;
  for (const auto& indicator : indicators)
    if (Animator* animator = BarAnimator(indicator)) animator->SetTrigger("Normal");
}

void IndicatorSwitchBoard::ResetIndicatorSwitchBoard() {
  // Stops a running MoveBars, which would otherwise pull the bars away from the places set below
  // on its next frame.
  ++moveGeneration_;
  indicatorRateInfo_.clear();
  for (const auto& indicator : indicators) {
    PlaceBarAtRate(indicator);
    Show(indicator.effectIcon, false);
    Show(indicator.safeIcon, false);
  }
  ShowLawLevel(false);
}

void IndicatorSwitchBoard::ShowLawLevel(bool animate) {
  const int level = ZeltViewGraphics::ShownLawLevel(Keeper().GetCurrentLawRate(), "IndicatorSwitchBoard");
  // Compared before the stored level is replaced; an unchanged level does not slide.
  const bool changed = level != shownLawLevel_;
  shownLawLevel_ = level;
  if (!lawRing) return;
  // The lowest level takes the first colour: with levels -2 to 2 the list needs five, and level -1
  // takes the second.
  if (Image* image = lawRing->GetComponent<Image>();
      image && lawColors.size() == static_cast<std::size_t>(kMaxLawLevel - kMinLawLevel + 1))
    image->color = lawColors[static_cast<std::size_t>(level - kMinLawLevel)];
  // Level 0 stands at the base position, and each level moves the ring one spacing, to the left
  // for negative levels if the spacing is positive.
  const float to = lawRingBaseX_ + lawPipSpacing * static_cast<float>(level);
  const float from = lawRing->transform.position.x;
  // Raised for direct placement too, so that a slide still running does not move the ring away
  // again.
  ++lawGeneration_;
  if (animate && changed && isActiveAndEnabled()) {
    StartSequence(SlideLawRing(lawGeneration_, from, to), "IndicatorSwitchBoard.SlideLawRing");
  } else {
    lawRing->transform.position.x = to;
  }
}

ZeltUtility::Task<void> IndicatorSwitchBoard::SlideLawRing(std::uint64_t generation, float from, float to) {
  const double start = engine().clock().time();
  for (;;) {
    // Checked again after every frame, since a newer level may have taken over or the ring may be
    // gone in the meantime.
    if (generation != lawGeneration_ || !lawRing) co_return;
    const float t = static_cast<float>(
        std::clamp((engine().clock().time() - start) / kLawSlideSeconds, 0.0, 1.0));
    lawRing->transform.position.x = from + (to - from) * EaseOut(t);
    if (t >= 1.0f) co_return;
    co_await ZeltUtility::NextFrame();
  }
}

}  // namespace ZeltViewGraphics
