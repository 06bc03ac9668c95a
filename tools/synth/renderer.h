// The renderer: turns a parsed sound description into samples.
//
// Each note of each track becomes a voice (oscillators -> low/high pass -> envelope, tremolo,
// velocity), voices are summed into the track's bus, the bus gets its echo, buses are mixed,
// and the mix is soft-clipped and brought to its peak level.
//
// Loops are rendered circularly, so a loop clip joins itself as smoothly as any two adjacent
// samples inside it:
//   - a voice that rings past the end of the loop wraps round to the start, where it would
//     still be sounding when the clip repeats;
//   - echoes are circular (see echo.h);
//   - a note that fills the whole loop is a drone: it skips its envelope and glide, and its
//     frequencies and modulation rates are nudged to whole cycles per loop (by less than half a
//     cycle over the loop, inaudible on anything a second or longer), so its waveform is
//     periodic in the loop's length; its filters are run over two periods and the second kept,
//     so their state matches at the join.
// One-shots end with a 5 ms fade so a cut-off tail never ends on a step.
//
// Rendering is deterministic: the same description always gives the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "synth/sound_description.h"

namespace Kelo::Synth {

// The finished clip, SampleCount() samples, each within (-1, 1). Thread-safe: no shared state.
std::vector<float> RenderSound(const SoundDescription& sound);

// One voice of `instrument` playing MIDI `note` (fractional allowed) for a gate of
// `gateSamples`, until its release ends. `velocity` scales its level. Used by RenderSound, and
// on its own by tests.
std::vector<float> RenderVoice(const Instrument& instrument, double note, double velocity,
                               std::size_t gateSamples, std::uint32_t seed);

// One drone voice that is periodic in `periodSamples` (see above). Expects periodSamples > 0.
std::vector<float> RenderDrone(const Instrument& instrument, double note, double velocity,
                               std::size_t periodSamples, std::uint32_t seed);

}  // namespace Kelo::Synth
