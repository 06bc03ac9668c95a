/*
 * Checks the envelope at points where the level can be worked out by hand. One shared envelope and
 * gate serve the boundary and shape tests; the others close the gate early or use stages of zero
 * length. The tests call only EnvelopeLevel, which hands the time before the gate closes to
 * GateOpenLevel, so both functions are covered.
 */
#include "synth/envelope.h"

#include <gtest/gtest.h>

namespace Kelo::Synth {
namespace {

// With this gate the attack ends at 0.1 s, the decay at 0.3 s and the release at 1.4 s.
constexpr Adsr kEnvelope{.attack = 0.1, .decay = 0.2, .sustain = 0.6, .release = 0.4};
constexpr double kGate = 1.0;

struct Boundary {
  const char* stage;
  double t;
  double level;
};

TEST(EnvelopeTest, MeetsEachStageBoundaryExactly) {
  const Boundary cases[] = {
      {"before the gate opens", -0.01, 0.0},
      {"gate opens", 0.0, 0.0},
      {"half the attack", 0.05, 0.5},
      {"end of attack", 0.1, 1.0},
      {"end of decay", 0.3, 0.6},
      {"inside sustain", 0.7, 0.6},
      {"gate closes", 1.0, 0.6},
      {"end of release", 1.4, 0.0},
      {"after release", 3.0, 0.0},
  };
  for (const Boundary& c : cases) {
    // A tolerance is needed because sums such as 0.1 + 0.2 are not exact in binary, so a boundary
    // time may land a hair inside the neighbouring stage.
    EXPECT_NEAR(EnvelopeLevel(kEnvelope, c.t, kGate), c.level, 1e-9) << c.stage;
  }
}

TEST(EnvelopeTest, DecayAndReleaseFallSteadilyBetweenTheirTargets) {
  double previous = 1.0;
  for (double t = 0.1; t <= 0.3; t += 0.01) {
    const double level = EnvelopeLevel(kEnvelope, t, kGate);
    EXPECT_LE(level, previous + 1e-12) << t;
    EXPECT_GE(level, 0.6 - 1e-12) << t;
    previous = level;
  }
  // Concave: halfway through the release it is already well under half the sustain level.
  EXPECT_LT(EnvelopeLevel(kEnvelope, 1.2, kGate), 0.3);
  // Half the release gives Fall(0.5), about 0.119, so the level is about 0.6 * 0.119 = 0.07.
  EXPECT_GT(EnvelopeLevel(kEnvelope, 1.2, kGate), 0.0);
}

TEST(EnvelopeTest, AGateClosedDuringTheAttackReleasesFromTheLevelReached) {
  const double gate = 0.05;  // half-way up the attack
  // At t == gate the release branch already runs, but Fall(0) is 1, so the level does not jump.
  EXPECT_NEAR(EnvelopeLevel(kEnvelope, gate, gate), 0.5, 1e-9);
  EXPECT_LT(EnvelopeLevel(kEnvelope, gate + 0.01, gate), 0.5);
  EXPECT_EQ(EnvelopeLevel(kEnvelope, gate + kEnvelope.release, gate), 0.0);
}

TEST(EnvelopeTest, ZeroLengthStagesJumpStraightToTheirTargets) {
  // The strict comparisons in the envelope skip a stage of zero length, so its length is never
  // used as a divisor.
  const Adsr organ{.attack = 0.0, .decay = 0.0, .sustain = 0.8, .release = 0.0};
  EXPECT_NEAR(EnvelopeLevel(organ, 0.0, 1.0), 0.8, 1e-12);
  EXPECT_NEAR(EnvelopeLevel(organ, 0.999, 1.0), 0.8, 1e-12);
  EXPECT_EQ(EnvelopeLevel(organ, 1.0, 1.0), 0.0);
}

}  // namespace
}  // namespace Kelo::Synth
