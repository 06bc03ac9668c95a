#include "synth/echo.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kelo::Synth {

void ApplyEcho(std::span<float> samples, const EchoSettings& echo, bool circular) {
  const std::size_t n = samples.size();
  const std::size_t d = echo.delaySamples;
  if (n == 0 || d == 0 || echo.mix <= 0.0) return;

  // wet[i] holds the repeats arriving at i: wet[i] = fb^0 * x[i - d] + fb * wet[i - d] ...,
  // i.e. the feedback line y = x + fb * y delayed by d, read d samples late.
  std::vector<double> line(n, 0.0);
  const auto delayed = [&](std::size_t i) -> double {
    if (i >= d) return line[i - d];
    return circular ? line[(i + n - d % n) % n] : 0.0;
  };
  // On a loop the line is periodic: solve y = x + fb * y(i - d) by sweeping until the part
  // fed back round the end has died away; each sweep shrinks that error by fb^(n/d) at least.
  int sweeps = 1;
  if (circular && echo.feedback > 0.0) {
    const double wrapsPerSweep = std::max(1.0, std::floor(static_cast<double>(n) / d));
    const double needed = std::log(1e-5) / (std::log(echo.feedback) * wrapsPerSweep);
    sweeps = 1 + static_cast<int>(std::clamp(std::ceil(needed), 1.0, 200.0));
  }
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    for (std::size_t i = 0; i < n; ++i) line[i] = samples[i] + echo.feedback * delayed(i);
  }
  std::vector<double> wet(n);
  for (std::size_t i = 0; i < n; ++i) wet[i] = delayed(i);
  for (std::size_t i = 0; i < n; ++i)
    samples[i] = static_cast<float>(samples[i] + echo.mix * wet[i]);
}

}  // namespace Kelo::Synth
