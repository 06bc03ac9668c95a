// Sound descriptions: the JSON documents under content/audio/ that say what each clip is.
//
// A description names its length (bars on a tempo grid, or seconds), whether it loops, its
// instruments (its own, or from a shared instrument library, optionally based on one another)
// and its tracks (one instrument each, playing a step pattern). content/audio/README.md is the
// reference of the format; this header is the shape it is read into. Parsing is strict: an
// unknown key, a value out of range or a pattern that does not tile its loop is an error whose
// message names the place, e.g. `tracks[2].pattern: step 5: "Hb3" is not a note name`.
// Parsing keeps no state between calls and may run on any thread; results are plain values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "synth/envelope.h"
#include "synth/oscillator.h"
#include "synth/sequencer.h"

namespace Kelo::Synth {

class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OscillatorPart {
  Waveform wave = Waveform::Sine;
  double level = 1.0;
  double ratio = 1.0;  // frequency multiplier over the note, semitones and cents folded in
  double width = 0.5;  // duty cycle of a square
  double decay = 0.0;  // seconds for this partial to fall to 1/e on its own; 0 = no decay
};

struct Instrument {
  std::vector<OscillatorPart> oscillators;
  Adsr envelope;
  double gain = 1.0;
  double lowpass = 0.0;         // Hz at the start of a voice; 0 = no low pass
  double lowpassEnd = 0.0;      // Hz at the end of a voice (exponential sweep); 0 = no sweep
  double highpass = 0.0;        // Hz; 0 = no high pass
  double glideSemitones = 0.0;  // pitch offset at the start of a voice, gliding to 0 ...
  double glideTime = 0.0;       // ... over this many seconds
  double vibratoRate = 0.0;     // Hz
  double vibratoCents = 0.0;
  double tremoloRate = 0.0;   // Hz
  double tremoloDepth = 0.0;  // 0..1 of the level
  int hitNote = 60;           // the note of "x" and "o"
  bool ring = false;          // the gate lasts at least attack + decay (struck sounds)
};

struct TrackEcho {
  double beats = 0.0;  // 0 = no echo
  double feedback = 0.0;
  double mix = 0.0;
};

struct Track {
  std::string instrumentName;
  Instrument instrument;
  Pattern pattern;
  double startBeat = 0.0;
  int repeat = 1;  // passes of the pattern; a loop tiles its whole length instead
  int transpose = 0;
  double gain = 1.0;
  TrackEcho echo;
};

struct SoundDescription {
  std::string name;
  bool loop = false;
  double tempo = 120.0;  // beats per minute
  int beatsPerBar = 4;
  double lengthBeats = 0.0;
  double gain = 1.0;
  std::optional<double> peakDb;  // normalise the finished clip to this peak, dBFS
  std::uint32_t seed = 1;
  std::vector<Track> tracks;

  double SecondsPerBeat() const { return 60.0 / tempo; }
  double LengthSeconds() const { return lengthBeats * SecondsPerBeat(); }
  // Samples in the clip: the length rounded to the nearest sample.
  std::size_t SampleCount() const;
};

// Instrument documents by name, as written (before "base" is resolved).
using InstrumentLibrary = std::map<std::string, nlohmann::json>;

// Reads a library document {"instruments": {name: instrument, ...}}. Throws DescriptionError.
InstrumentLibrary ParseInstrumentLibrary(const nlohmann::json& document);
InstrumentLibrary LoadInstrumentLibrary(const std::filesystem::path& path);

// Reads one sound. `name` is the clip's name (the file name without ".json"). The sound's own
// instruments hide library instruments of the same name. Throws DescriptionError.
SoundDescription ParseSoundDescription(const nlohmann::json& document, const std::string& name,
                                       const InstrumentLibrary& library);
SoundDescription LoadSoundDescription(const std::filesystem::path& path,
                                      const InstrumentLibrary& library);

}  // namespace Kelo::Synth
