// YearCounter: the year on the background layer, counting up from the start year to the
// current one when the game scene starts.
//
// StartCounting(year), ignored while a count runs: the text shows startYear at once as plain
// decimal text; then each frame, while the elapsed game time t is below countDuration, t grows
// by the frame time and the text shows startYear + (year - startYear) * clamp(t / countDuration,
// 0, 1) rounded to the nearest integer with halves to even, in at least four digits, zero-padded
// ("0987", "-0042"); once t has reached countDuration it shows the year in the same format and
// the count ends. The count advances in Update, so it pauses while the counter's object is
// hidden.
//
// Scene settings: "countDuration" (seconds, default 5), "counterText" (Text), "startYear"
// (default 1990). Operation: StartCounting (int). Thread: main only.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace Kelo::Platform {
class Text;
}

namespace ZeltViewGraphics {

class YearCounter : public Kelo::Platform::Component {
 public:
  float countDuration = 5;
  Kelo::Platform::Ref<Kelo::Platform::Text> counterText;
  int startYear = 1990;
  int targetYear = 0;
  int currentYear = 0;
  bool isCounting = false;

  void StartCounting(int year);

  // At least four digits, zero-padded, with the sign in front ("D4").
  static std::string FormatD4(int value);
  // The year shown after `elapsed` seconds of a count from `from` to `to` over `duration`.
  static int YearAt(int from, int to, double elapsed, double duration);

 protected:
  void Load(Kelo::Platform::Settings& settings) override;
  void Update() override;

 private:
  void Show(const std::string& text);

  double elapsed_ = 0;
};

}  // namespace ZeltViewGraphics
