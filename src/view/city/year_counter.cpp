#include "view/city/year_counter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace ZeltViewGraphics {

void YearCounter::Load(Kelo::Platform::Settings& settings) {
  countDuration = settings.Float("countDuration", countDuration);
  settings.Bind("counterText", counterText);
  startYear = settings.Int("startYear", startYear);
}

std::string YearCounter::FormatD4(int value) {
  std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

int YearCounter::YearAt(int from, int to, double elapsed, double duration) {
  const double progress = duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 1.0;
  // rint rounds halves to even under the default rounding mode.
  return static_cast<int>(std::rint(from + (to - from) * progress));
}

void YearCounter::StartCounting(int year) {
  if (isCounting) return;
  currentYear = startYear;
  targetYear = year;
  elapsed_ = 0;
  isCounting = true;
  Show(std::to_string(currentYear));
}

void YearCounter::Update() {
  if (!isCounting) return;
  if (elapsed_ < countDuration) {
    elapsed_ += engine().clock().deltaTime();
    currentYear = YearAt(startYear, targetYear, elapsed_, countDuration);
    Show(FormatD4(currentYear));
  }
  if (elapsed_ >= countDuration) {
    currentYear = targetYear;
    Show(FormatD4(targetYear));
    isCounting = false;
  }
}

void YearCounter::Show(const std::string& text) {
  if (counterText) counterText->SetText(text);
}

}  // namespace ZeltViewGraphics
