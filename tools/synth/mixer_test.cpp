/*
 * Pins down the numeric limits of the mixer: the output range for extreme input, the shape of the
 * soft clip curve, and the level set by ScaleToPeak. Values are fed in directly, without rendering
 * a sound.
 */
#include "synth/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Kelo::Synth {
namespace {

TEST(MixerTest, ClippingNeverLeavesTheSixteenBitRange) {
  const double inf = std::numeric_limits<double>::infinity();
  const double cases[] = {-inf, -1e12, -40.0, -2.0, -1.0, -0.9, 0.9, 1.0, 2.0, 40.0, 1e12, inf};
  for (double x : cases) {
    const double clipped = SoftClip(x);
    EXPECT_LE(std::abs(clipped), 1.0) << x;
    // The curve works on the magnitude, so this catches a lost sign.
    EXPECT_EQ(std::signbit(clipped), std::signbit(x)) << x;
    const std::int16_t pcm = ToPcm16(clipped);
    EXPECT_GE(pcm, -32767) << x;
    EXPECT_LE(pcm, 32767) << x;
    // The guard in the conversion holds even for samples that skipped the soft clip.
    EXPECT_GE(ToPcm16(x), -32767) << x;
    EXPECT_LE(ToPcm16(x), 32767) << x;
  }
  EXPECT_EQ(SoftClip(std::nan("")), 0.0);
  EXPECT_EQ(ToPcm16(std::nan("")), 0);
}

TEST(MixerTest, SoftClipIsTransparentBelowTheKneeAndSmoothAboveIt) {
  for (double x : {-0.75, -0.5, 0.0, 0.3, 0.75}) EXPECT_EQ(SoftClip(x), x);
  // Monotone and without a kink: the step between neighbouring inputs never grows.
  double previous = SoftClip(0.0);
  double previousStep = 1.0;
  // The range stops at 2.5, where tanh(7) still differs from 1 by about 2e-6. Much further on,
  // tanh rounds to 1 in double and the steps would no longer be above zero.
  for (double x = 0.001; x < 2.5; x += 0.001) {
    const double y = SoftClip(x);
    const double step = y - previous;
    EXPECT_GT(step, 0.0) << x;
    // The slack absorbs rounding on the straight part, where the steps are equal in theory.
    EXPECT_LE(step, previousStep * 1.0001 + 1e-12) << x;
    previous = y;
    previousStep = step;
  }
}

TEST(MixerTest, ScaleToPeakSetsThePeakAndLeavesSilenceAlone) {
  std::vector<float> samples = {0.1f, -0.4f, 0.2f};
  ScaleToPeak(samples, -6.0);
  EXPECT_NEAR(PeakOf(samples), std::pow(10.0, -6.0 / 20.0), 1e-6);
  // One gain applies to the whole buffer, so the ratio 0.1 / -0.4 survives, sign included.
  EXPECT_NEAR(samples[0] / samples[1], -0.25, 1e-6);

  std::vector<float> silence(8, 0.0f);
  ScaleToPeak(silence, -1.0);
  EXPECT_EQ(PeakOf(silence), 0.0);
}

}  // namespace
}  // namespace Kelo::Synth
