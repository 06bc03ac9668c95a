/*
 * Builds a clip note by note. RenderSound gets each note's samples from RenderVoice or RenderDrone
 * and adds them to a bus that is cleared for each track; the finished bus goes through the echo
 * into the mix. Positions and lengths are whole samples, so a voice's buffer and its envelope
 * agree on where the gate closes. Oscillators and filters are created afresh for each voice, and
 * seeds come from a note's place in the description, so no voice depends on another.
 */
#include "synth/renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "synth/echo.h"
#include "synth/mixer.h"
#include "synth/one_pole_filter.h"
#include "synth/oscillator.h"
#include "synth/sample_format.h"

namespace Kelo::Synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Highest frequency an oscillator is driven at; above it the waves fold back as noise.
constexpr double kMaxFrequency = 0.45 * kSampleRate;
// Shortest attack and release a voice gets, so that no voice starts or stops on a step.
constexpr double kMinAttack = 0.001;
constexpr double kMinRelease = 0.005;
constexpr double kEndFadeSeconds = 0.005;

// Chained to fold several indices into one seed. The two arguments are treated differently, so the
// order of the chain matters; changing it changes the noise in a clip. Unsigned overflow wraps by
// definition.
std::uint32_t MixSeed(std::uint32_t seed, std::uint32_t value) {
  std::uint32_t h = seed ^ (value + 0x9E3779B9u + (seed << 6) + (seed >> 2));
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  return h;
}

// The rate is a separate argument because RenderDrone passes one rounded to the loop instead of
// the instrument's own.
double Tremolo(const Instrument& inst, double rate, double t) {
  if (inst.tremoloDepth <= 0.0 || rate <= 0.0) return 1.0;
  // Starts at full level and dips, so the onset of a note is never swallowed.
  return 1.0 - inst.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * rate * t));
}

// Rounds a rate to a whole number of cycles over the period (at least one).
double WholeCycles(double rate, std::size_t period) {
  const double seconds = static_cast<double>(period) / kSampleRate;
  // Over 0.5 s, 5.1 Hz makes 2.55 cycles, rounded to 3, so the result is 6 Hz. The period must not
  // be 0, as its length is a divisor.
  return std::max(1.0, std::round(rate * seconds)) / seconds;
}

class Filters {
 public:
  explicit Filters(const Instrument& inst) : inst(inst) {
    if (inst.lowpass > 0.0) lowPass.SetCutoff(inst.lowpass);
    if (inst.highpass > 0.0) highPass.SetCutoff(inst.highpass);
  }

  // `progress` in [0, 1] moves a low-pass sweep from its start to its end cutoff.
  double Process(double x, double progress) {
    if (inst.lowpass > 0.0) {
      // The sweep moves by equal ratios, not equal steps in Hz: from 4000 to 1000, progress 0.5
      // gives 2000.
      if (inst.lowpassEnd > 0.0)
        lowPass.SetCutoff(inst.lowpass * std::pow(inst.lowpassEnd / inst.lowpass, progress));
      x = lowPass.Process(x);
    }
    if (inst.highpass > 0.0) x = highPass.Process(x);
    return x;
  }

 private:
  // Held by reference, so the instrument must outlive this object.
  const Instrument& inst;
  OnePoleLowPass lowPass;
  OnePoleHighPass highPass;
};

}  // namespace

std::vector<float> RenderVoice(const Instrument& inst, double note, double velocity,
                               std::size_t gateSamples, std::uint32_t seed) {
  Adsr envelope = inst.envelope;
  envelope.attack = std::max(envelope.attack, kMinAttack);
  envelope.release = std::max(envelope.release, kMinRelease);
  // Whole samples throughout (the small slack keeps 0.1 s from becoming 2206 samples).
  const auto toSamples = [](double seconds) {
    return static_cast<std::size_t>(std::ceil(seconds * kSampleRate - 1e-6));
  };
  // Uses the attack after its minimum was applied. Attack 0.01 and decay 0.5 hold the gate for at
  // least 11246 samples, however short the step.
  if (inst.ring) gateSamples = std::max(gateSamples, toSamples(envelope.attack + envelope.decay));
  // Taken back from the whole sample count, so that sample `gateSamples` falls exactly on the
  // gate's close and starts the release.
  const double gate = static_cast<double>(gateSamples) / kSampleRate;
  const std::size_t length = gateSamples + toSamples(envelope.release);

  const double base = MidiToFrequency(note);
  std::vector<Oscillator> oscillators;
  std::vector<double> decayStep;  // per-sample multiplier of each partial's own decay
  std::vector<double> decayLevel;
  for (const OscillatorPart& part : inst.oscillators) {
    oscillators.emplace_back(part.wave, part.width);
    // `decay` is a time constant: after that many seconds the partial is down to 1/e, about 37% of
    // its level.
    decayStep.push_back(part.decay > 0.0 ? std::exp(-1.0 / (part.decay * kSampleRate)) : 1.0);
    decayLevel.push_back(part.level);
  }
  Filters filters(inst);
  const bool bends =
      inst.glideSemitones != 0.0 || (inst.vibratoRate > 0.0 && inst.vibratoCents > 0.0);
  const double level = velocity * inst.gain;

  std::vector<float> out(length);
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double bend = 1.0;
    if (bends) {
      // The offset runs in a straight line to the written note: 12 semitones over 0.2 s still
      // leave 6 at 0.1 s, a factor of about 1.41.
      double semitones = 0.0;
      if (inst.glideSemitones != 0.0)
        semitones += inst.glideSemitones * std::max(0.0, 1.0 - t / inst.glideTime);
      if (inst.vibratoRate > 0.0)
        semitones += inst.vibratoCents / 100.0 * std::sin(kTwoPi * inst.vibratoRate * t);
      bend = std::exp2(semitones / 12.0);
    }
    double sum = 0.0;
    for (std::size_t k = 0; k < oscillators.size(); ++k) {
      // The limit comes after the bend, so an upward glide cannot pass it.
      const double frequency = std::min(base * inst.oscillators[k].ratio * bend, kMaxFrequency);
      sum += decayLevel[k] *
             oscillators[k].Next(frequency, MixSeed(seed, static_cast<std::uint32_t>(k)), i);
      decayLevel[k] *= decayStep[k];
    }
    const double filtered =
        filters.Process(sum, static_cast<double>(i) / static_cast<double>(length));
    // Applied after the filters, so whatever they still hold is faded out by the release as well.
    const double amplitude =
        EnvelopeLevel(envelope, t, gate) * level * Tremolo(inst, inst.tremoloRate, t);
    out[i] = static_cast<float>(filtered * amplitude);
  }
  return out;
}

// The partials' own decay and the low-pass sweep are left out as well as the envelope and glide,
// since each would make the end of the period differ from its start.
std::vector<float> RenderDrone(const Instrument& inst, double note, double velocity,
                               std::size_t period, std::uint32_t seed) {
  const double base = MidiToFrequency(note);
  const double vibratoRate = inst.vibratoRate > 0.0 ? WholeCycles(inst.vibratoRate, period) : 0.0;
  const double tremoloRate = inst.tremoloRate > 0.0 ? WholeCycles(inst.tremoloRate, period) : 0.0;

  // The vibrato's frequency multiplier over one period. Its mean is not exactly 1, so each
  // oscillator's frequency is scaled until its phase advances by a whole number of cycles.
  std::vector<double> bend(period, 1.0);
  double meanBend = 1.0;
  if (vibratoRate > 0.0 && inst.vibratoCents > 0.0) {
    double sum = 0.0;
    for (std::size_t i = 0; i < period; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      bend[i] = std::exp2(inst.vibratoCents / 1200.0 * std::sin(kTwoPi * vibratoRate * t));
      sum += bend[i];
    }
    meanBend = sum / static_cast<double>(period);
  }
  std::vector<Oscillator> oscillators;
  std::vector<double> frequency;
  for (const OscillatorPart& part : inst.oscillators) {
    oscillators.emplace_back(part.wave, part.width);
    // The bent frequency is not limited per sample below, as that would upset the whole cycle
    // count. Dividing by 1.1 leaves room for about 165 cents of upward bend instead.
    const double target = std::min(base * part.ratio, kMaxFrequency / 1.1);
    // Over one period the phase advances by frequency * meanBend * seconds, so it is that product
    // which is rounded, then divided by the mean again.
    frequency.push_back(WholeCycles(target * meanBend, period) / meanBend);
  }
  Filters filters(inst);
  const double level = velocity * inst.gain;

  std::vector<float> out(period);
  // The first period only settles the filters; the second is the voice.
  for (std::size_t pass = 0; pass < 2; ++pass) {
    // The oscillators are back at their starting phase after a pass and the noise index restarts
    // at 0, so both passes feed the filters the same input, apart from rounding.
    for (std::size_t i = 0; i < period; ++i) {
      double sum = 0.0;
      for (std::size_t k = 0; k < oscillators.size(); ++k) {
        sum += inst.oscillators[k].level *
               oscillators[k].Next(frequency[k] * bend[i],
                                   MixSeed(seed, static_cast<std::uint32_t>(k)), i);
      }
      const double filtered = filters.Process(sum, 0.0);
      if (pass == 1) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] = static_cast<float>(filtered * level * Tremolo(inst, tremoloRate, t));
      }
    }
  }
  return out;
}

std::vector<float> RenderSound(const SoundDescription& sound) {
  const std::size_t n = sound.SampleCount();
  const double samplesPerBeat = sound.SecondsPerBeat() * kSampleRate;
  const auto toSamples = [&](double beats) {
    return static_cast<std::size_t>(std::llround(beats * samplesPerBeat));
  };

  std::vector<float> mix(n, 0.0f);
  // One buffer serves all tracks, so it must be cleared before each.
  std::vector<float> bus(n);
  for (std::size_t t = 0; t < sound.tracks.size(); ++t) {
    const Track& track = sound.tracks[t];
    std::fill(bus.begin(), bus.end(), 0.0f);
    for (int pass = 0; pass < track.repeat; ++pass) {
      for (std::size_t e = 0; e < track.pattern.events.size(); ++e) {
        const NoteEvent& event = track.pattern.events[e];
        // Rounded from the absolute beat, so rounding errors do not add up over the repeats.
        const std::size_t start =
            toSamples(track.startBeat + pass * track.pattern.lengthBeats + event.startBeat);
        // Also keeps `n - start` below from wrapping round, as both are unsigned.
        if (!sound.loop && start >= n) continue;
        const std::size_t gate = toSamples(event.lengthBeats);
        for (std::size_t v = 0; v < event.notes.size(); ++v) {
          // Including the pass gives a repeated noise hit a new seed each time.
          std::uint32_t seed = MixSeed(sound.seed, static_cast<std::uint32_t>(t));
          seed = MixSeed(seed, static_cast<std::uint32_t>(pass));
          seed = MixSeed(seed, static_cast<std::uint32_t>(e));
          seed = MixSeed(seed, static_cast<std::uint32_t>(v));
          const bool drone = sound.loop && gate >= n;
          const std::vector<float> voice =
              drone ? RenderDrone(track.instrument, event.notes[v], event.velocity, n, seed)
                    : RenderVoice(track.instrument, event.notes[v], event.velocity, gate, seed);
          if (sound.loop) {
            // With n = 1000, a voice of 250 samples starting at 900 fills the last 100 and
            // continues over the first 150. One longer than the loop goes round again and adds to
            // itself.
            std::size_t at = start % n;
            for (float s : voice) {
              bus[at] += s;
              if (++at == n) at = 0;
            }
          } else {
            const std::size_t count = std::min(voice.size(), n - start);
            for (std::size_t i = 0; i < count; ++i) bus[start + i] += voice[i];
          }
        }
      }
    }
    // Runs once the bus is complete, because a circular echo needs the end of the loop to fill its
    // start.
    if (track.echo.beats > 0.0) {
      ApplyEcho(bus, {toSamples(track.echo.beats), track.echo.feedback, track.echo.mix},
                sound.loop);
    }
    MixInto(mix, bus, track.gain);
  }

  // Clipping comes before the peak is set; the other way round it could bend the peak away from
  // the requested level.
  for (float& s : mix) s = static_cast<float>(SoftClip(s * sound.gain));
  if (sound.peakDb) ScaleToPeak(mix, *sound.peakDb);
  if (!sound.loop) {
    const auto fade = std::min(n, static_cast<std::size_t>(kEndFadeSeconds * kSampleRate));
    for (std::size_t i = 0; i < fade; ++i) {
      // Counts back from the end: the last sample is multiplied by 0, the one before by 1/110 for
      // a full fade. Loops skip this, as it would leave a dip at the join.
      mix[n - 1 - i] = static_cast<float>(mix[n - 1 - i] * (static_cast<double>(i) / fade));
    }
  }
  return mix;
}

}  // namespace Kelo::Synth
