/*
 * Turns pattern text into note events timed in beats. ParsePattern walks the tokens once, placing
 * them on the grid, and hands pitched tokens to ParseNotes, which splits them at plus signs and
 * builds chords from ParseNoteName and ChordIntervals. Failures surface as PatternError, and those
 * from a pitched token gain the step number on the way up. Nothing is kept between calls except
 * constant tables.
 */
#include "synth/sequencer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace Kelo::Synth {
namespace {

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::vector<std::string_view> SplitWhitespace(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

}  // namespace

int ParseNoteName(std::string_view text) {
  static constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') {
    throw PatternError(Quoted(text) + " is not a note name");
  }
  int semitone = kPitchClass[text[0] - 'A'];
  std::size_t pos = 1;
  // The accidental shifts the number without wrapping inside the octave, so Cb4 is 60 - 1 = 59,
  // the same key as B3.
  if (text[pos] == '#') {
    ++semitone;
    ++pos;
  } else if (text[pos] == 'b') {
    --semitone;
    ++pos;
  }
  int octave = 0;
  const char* first = text.data() + pos;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(first, last, octave);
  // from_chars stops at the first character it cannot use, so end must also reach the end of the
  // text: "C4x" yields 4 but stops before the x and is refused.
  if (ec != std::errc() || end != last || first == last || octave < -1 || octave > 9) {
    throw PatternError(Quoted(text) + " is not a note name");
  }
  const int midi = 12 * (octave + 1) + semitone;
  // An octave in range is not enough: Cb-1 comes to -1 and G#9 to 128.
  if (midi < 0 || midi > 127) throw PatternError(Quoted(text) + " is out of the MIDI range");
  return midi;
}

// The empty quality is a real entry, so "C4:" is a major triad. Values above 11 lie in the next
// octave: the 14 in "9" is a whole tone plus 12.
std::vector<int> ChordIntervals(std::string_view quality) {
  static const std::pair<std::string_view, std::vector<int>> kChords[] = {
      {"", {0, 4, 7}},           {"maj", {0, 4, 7}},
      {"m", {0, 3, 7}},          {"5", {0, 7}},
      {"6", {0, 4, 7, 9}},       {"m6", {0, 3, 7, 9}},
      {"7", {0, 4, 7, 10}},      {"maj7", {0, 4, 7, 11}},
      {"m7", {0, 3, 7, 10}},     {"dim", {0, 3, 6}},
      {"dim7", {0, 3, 6, 9}},    {"m7b5", {0, 3, 6, 10}},
      {"aug", {0, 4, 8}},        {"sus2", {0, 2, 7}},
      {"sus4", {0, 5, 7}},       {"7sus4", {0, 5, 7, 10}},
      {"add9", {0, 4, 7, 14}},   {"madd9", {0, 3, 7, 14}},
      {"9", {0, 4, 7, 10, 14}},  {"maj9", {0, 4, 7, 11, 14}},
      {"m9", {0, 3, 7, 10, 14}},
  };
  for (const auto& [name, intervals] : kChords) {
    if (name == quality) return intervals;
  }
  throw PatternError(Quoted(quality) + " is not a chord quality");
}

std::vector<int> ParseNotes(std::string_view text) {
  std::vector<int> notes;
  std::size_t start = 0;
  while (true) {
    const std::size_t plus = text.find('+', start);
    const std::string_view part =
        text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
    const std::size_t colon = part.find(':');
    if (colon == std::string_view::npos) {
      notes.push_back(ParseNoteName(part));
    } else {
      const int root = ParseNoteName(part.substr(0, colon));
      for (int interval : ChordIntervals(part.substr(colon + 1))) {
        // Intervals are zero or more and the root is already within 0 to 127, so only the upper
        // end can be passed.
        if (root + interval > 127)
          throw PatternError(Quoted(part) + " reaches above the MIDI range");
        notes.push_back(root + interval);
      }
    }
    if (plus == std::string_view::npos) break;
    // After a trailing plus this leaves an empty last part, which ParseNoteName refuses on the
    // next round.
    start = plus + 1;
  }
  return notes;
}

Pattern ParsePattern(std::string_view text, double stepBeats, int hitNote) {
  Pattern pattern;
  std::optional<std::size_t> open;  // event that a hold would extend
  for (std::string_view token : SplitWhitespace(text)) {
    if (token == "|") continue;
    // Multiplied from the step count rather than summed, so rounding errors do not build up along
    // a long pattern.
    const double start = pattern.steps * stepBeats;
    // Counted before the token is read, so messages number steps from 1. Bar lines were skipped
    // above without touching open, so a hold may reach across one.
    ++pattern.steps;
    if (token == ".") {
      open.reset();
      continue;
    }
    if (token == "-") {
      if (!open)
        throw PatternError("\"-\" at step " + std::to_string(pattern.steps) + " holds nothing");
      pattern.events[*open].lengthBeats += stepBeats;
      continue;
    }
    std::string_view body = token;
    double velocity = 1.0;
    if (const std::size_t star = token.find('*'); star != std::string_view::npos) {
      body = token.substr(0, star);
      const std::string_view number = token.substr(star + 1);
      const auto [end, ec] =
          std::from_chars(number.data(), number.data() + number.size(), velocity);
      // The negated comparison also turns away NaN, which would pass a plain test for being below
      // 0 or above 4.
      if (ec != std::errc() || end != number.data() + number.size() || !(velocity >= 0.0) ||
          velocity > 4.0) {
        throw PatternError(Quoted(token) + " has a bad velocity (expected 0 to 4)");
      }
    }
    NoteEvent event;
    event.startBeat = start;
    event.lengthBeats = stepBeats;
    if (body == "x" || body == "o") {
      event.notes = {hitNote};
      event.velocity = velocity * (body == "o" ? 0.5 : 1.0);
    } else {
      try {
        event.notes = ParseNotes(body);
      } catch (const PatternError& e) {
        throw PatternError("step " + std::to_string(pattern.steps) + ": " + e.what());
      }
      event.velocity = velocity;
    }
    pattern.events.push_back(std::move(event));
    // An index stays valid when push_back moves the events to a larger buffer; a pointer to the
    // event would not.
    open = pattern.events.size() - 1;
  }
  if (pattern.steps == 0) throw PatternError("the pattern has no steps");
  pattern.lengthBeats = pattern.steps * stepBeats;
  return pattern;
}

double MidiToFrequency(double note) {
  return 440.0 * std::exp2((note - 69.0) / 12.0);
}

}  // namespace Kelo::Synth
