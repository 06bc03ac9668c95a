// IndicatorSwitchBoard: the indicator board above the card — a gauge per force whose fill
// follows the force's rate, the icon of the effect acting on it ("inc", "dec", "freeze") and of
// its protection ("safe"), faded as their rounds run out, the oracle while the prediction
// effect runs, the preview of a held response, and the law chip with the current law level.
//
// Everything is read through the core keeper (its process instance) when the board refreshes:
// on Initialize, on every onNewCardDraw of the scene's event bus, and on ResetIndicatorSwitchBoard.
//
// A bar's place is kept as the design's bar value y = (100 - rate) / -5 (rate 100 gives 0, rate
// 0 gives -20) and drawn as the width of the gauge fill: the fill's authored width is the full
// gauge, and the fill shows fullWidth * (1 + y / 20) with its pivot at its left edge.
//
// Scene settings:
//   "indicators": [{"code": "ex", "number": Text path or null, "indicatorForeground": the gauge
//       fill (rect object with an Animator for the move and preview triggers), "safeIcon",
//       "effectIcon": objects with an Image and an Animator}, ...] in board order;
//   "incrementSprite", "decrementSprite", "freezeSprite": sprite paths of the effect icons;
//   "oracleAnimator": the oracle's Animator (bool "LOOP", triggers "LV1", "LV2", "IDLE");
//   "defaultColor", "incrementColor", "decrementColor": the icons' tints;
//   "lawRing": the law chip's ring (rect object with an Image) or null; "lawColors": its five
//       tints for levels -2..2; "lawPipSpacing": pixels between two pips (the ring's authored
//       position is level 0's).
// Operations the scene binds: Initialize, ResetIndicatorSwitchBoard.
//
// The card loop calls EnablePredictions / DisablePredictions while the card is held, and the
// loading animation's end calls ToggleOracleIcon(true). A refresh before Initialize does
// nothing. Sequences (the icons' frame, the bar movement, the law ring's slide) run on this
// component, which stays active with the game scene. Thread: main only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/text.h"
#include "runtime/task.h"

namespace ZeltViewGraphics {

class IndicatorSwitchBoard : public Kelo::Platform::Component {
 public:
  struct Indicator {
    std::string code;
    Kelo::Platform::Ref<Kelo::Platform::Text> number;
    Kelo::Platform::Ref<Kelo::Platform::GameObject> indicatorForeground;
    Kelo::Platform::Ref<Kelo::Platform::GameObject> safeIcon;
    Kelo::Platform::Ref<Kelo::Platform::GameObject> effectIcon;
  };
  struct IndicatorRateInfo {
    std::string triggerName;
    float prevYVal = 0;
    float localPosition = 0;
  };

  // The effects an icon can show, in their order of priority.
  static constexpr std::array<const char*, 3> applicableEffects{"inc", "dec", "freeze"};
  // Icon alpha (of 255) by rounds left, 0..5.
  static constexpr std::array<int, 6> alphaValues{0, 20, 70, 120, 170, 220};
  // Seconds of the bars' movement, and of the move's look after it ("...Off" then).
  static constexpr double kMoveSeconds = 0.4;
  static constexpr double kMoveLookSeconds = 0.6;
  static constexpr double kLawSlideSeconds = 0.35;

  // The bar value of a rate: (100 - rate) / -5.
  static float BarValue(int rate) { return (100.0f - static_cast<float>(rate)) / -5.0f; }

  std::vector<Indicator> indicators;
  std::string incrementSprite, decrementSprite, freezeSprite;
  Kelo::Platform::Ref<Kelo::Platform::Animator> oracleAnimator;
  Kelo::Platform::Color defaultColor{0.561f, 0.847f, 1.0f, 1.0f};
  Kelo::Platform::Color incrementColor{0.373f, 0.827f, 0.553f, 1.0f};
  Kelo::Platform::Color decrementColor{1.0f, 0.353f, 0.373f, 1.0f};
  Kelo::Platform::Ref<Kelo::Platform::GameObject> lawRing;
  std::vector<Kelo::Platform::Color> lawColors;
  float lawPipSpacing = 32;

  // Expects the core keeper to be connected. Subscribes to onNewCardDraw (once), reads the
  // effects, safe states and rates, hides the icons and places the bars and the law ring.
  virtual void Initialize();
  // Shows what the response at `position` (0..3) would move; nothing without a prediction
  // effect.
  virtual void EnablePredictions(int position);
  // Hides the preview; `operation` says why ("new_card" leaves the bars to the refresh;
  // "release", "inactive_corner", "simulate_release" reset them to "Normal").
  virtual void DisablePredictions(const std::string& operation);
  // Bars from the current rates, icons hidden (after a reboot).
  virtual void ResetIndicatorSwitchBoard();
  // Fires the oracle's trigger for the current prediction level when it changed, on the first
  // refresh, or when forced.
  virtual void ToggleOracleIcon(bool forceAnimation);
  // On each new card: icons, then one frame later the bars, the oracle and the law ring.
  void RefreshIndicators();

  // "pred" + the level of "gl.pred" while it is enabled, else nothing.
  std::optional<std::string> GetEnabledPredictionName() const;

  // What the board shows: the rate a bar is placed at (or moving to), and the law level.
  int ShownRate(const std::string& code) const;
  int ShownLawLevel() const { return shownLawLevel_; }
  bool initialized() const { return initialized_; }
  const std::optional<std::string>& enabledPredEffectName() const { return enabledPredEffectName_; }
  // The effect each indicator's icon shows (nothing: none).
  std::optional<std::string> EnabledEffect(const std::string& code) const;
  float BarY(const std::string& code) const;

 protected:
  void Load(Kelo::Platform::Settings& settings) override;

 private:
  const Indicator* Find(const std::string& code) const;
  Kelo::Platform::Animator* BarAnimator(const Indicator& indicator) const;
  void SetBarY(const Indicator& indicator, float y);
  void PlaceBarAtRate(const Indicator& indicator);
  void ToggleEffectIcon(const Indicator& indicator);
  void ToggleSafeIcon(const Indicator& indicator);
  void ToggleIndicatorRates();
  void ShowLawLevel(bool animate);
  ZeltUtility::Task<void> AfterIcons();
  ZeltUtility::Task<void> MoveBars(std::uint64_t generation, std::vector<std::string> codes);
  ZeltUtility::Task<void> SlideLawRing(std::uint64_t generation, float from, float to);

  std::map<std::string, std::optional<std::string>> enabledEffects_;
  std::map<std::string, bool> enabledSafeIcons_, enabledSafeIconsOld_;
  std::map<std::string, float> barY_, fullWidth_;
  std::map<std::string, IndicatorRateInfo> indicatorRateInfo_;
  std::optional<std::string> enabledPredEffectName_;
  bool isFirstIndicatorRefreshment_ = true;
  bool initialized_ = false;
  bool subscribed_ = false;
  std::uint64_t moveGeneration_ = 0, lawGeneration_ = 0;
  int shownLawLevel_ = 0;
  float lawRingBaseX_ = 0;
};

}  // namespace ZeltViewGraphics
