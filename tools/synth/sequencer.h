// The tiny sequencer: note names, chords and step patterns on a tempo grid.
//
// A pattern is a line of whitespace-separated tokens, one per step of the grid:
//   C4  Eb3  F#2        a note (scientific pitch: C4 is MIDI 60, A4 is 440 Hz)
//   A3:m7  C4:maj7      a chord: root note, colon, quality (see `ChordIntervals`)
//   C4+E4+G4  A2+C4:m   several notes or chords sounding together
//   x  o                a hit on the instrument's own note, full (x) or soft (o, half velocity)
//   *0.6 after any of the above scales its velocity, e.g. "x*0.3" or "G4*1.2"
//   -                   holds the previous note or chord one more step
//   .                   a rest
//   |                   a bar line, ignored: only for the reader
// Patterns are pure data: they know steps and beats, not seconds; the renderer applies tempo.
// Every function here is pure and safe to call from any thread.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Kelo::Synth {

// Thrown for malformed note names, chords and patterns; the message names the bad token.
class PatternError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct NoteEvent {
  double startBeat = 0.0;    // from the start of the pattern
  double lengthBeats = 0.0;  // how long the gate stays open
  std::vector<int> notes;    // MIDI note numbers, one voice each
  double velocity = 1.0;
};

struct Pattern {
  std::vector<NoteEvent> events;  // in start order
  int steps = 0;
  double lengthBeats = 0.0;  // steps * step length
};

// MIDI number of a note name: letter A..G (upper case), optional '#' or 'b', octave -1..9.
// Throws PatternError for anything else or a result outside 0..127.
int ParseNoteName(std::string_view text);

// Semitones above the root for a chord quality: "" and "maj", "m", "5", "6", "m6", "7",
// "maj7", "m7", "dim", "dim7", "m7b5", "aug", "sus2", "sus4", "7sus4", "add9", "madd9", "9",
// "maj9", "m9". Throws PatternError for an unknown quality.
std::vector<int> ChordIntervals(std::string_view quality);

// The notes of one pitched token such as "A3:m7" or "C4+E4+G4" (no velocity suffix).
std::vector<int> ParseNotes(std::string_view text);

// Parses a whole pattern line. Expects stepBeats > 0 and 0 <= hitNote <= 127. Throws
// PatternError for a bad token, a hold with nothing to hold, or a pattern with no steps.
Pattern ParsePattern(std::string_view text, double stepBeats, int hitNote);

// Equal temperament, A4 (MIDI 69) = 440 Hz; fractional notes are allowed.
double MidiToFrequency(double note);

}  // namespace Kelo::Synth
