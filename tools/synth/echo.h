// Feedback echo on a track: each repeat `feedback` times quieter, added at `mix`.
//
// On a loop the echo is circular: repeats that fall past the end come back in at the start,
// exactly as they would when the clip plays on repeat, so the loop point carries no gap in the
// tail. On a one-shot the repeats that fall past the end are cut.
#pragma once

#include <cstddef>
#include <span>

namespace Kelo::Synth {

struct EchoSettings {
  std::size_t delaySamples = 0;  // 0 turns the echo off
  double feedback = 0.0;         // 0 <= feedback < 1
  double mix = 0.0;              // level of the repeats, 0..1
};

// Applies the echo in place. Expects feedback < 1.
void ApplyEcho(std::span<float> samples, const EchoSettings& echo, bool circular);

}  // namespace Kelo::Synth
