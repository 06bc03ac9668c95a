/*
 * Reads JSON sound descriptions and instrument libraries into checked structures, or throws
 * DescriptionError with the path of the offending key. Node does the checking of keys, types and
 * ranges for every object level. Instruments are kept as raw JSON; ResolveInstrument folds their
 * "base" chain first, and ParseInstrument then reads the merged result. A sound's tempo and length
 * are settled before its tracks, because ParseTrack needs them to fit patterns into a loop. The
 * Load functions add file reading and put the file path in front of messages.
 */
#include "synth/sound_description.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string_view>

#include "synth/sample_format.h"

namespace Kelo::Synth {
namespace {

using nlohmann::json;

// A JSON object being read, with the path that error messages name and the keys it may hold.
class Node {
 public:
  // Refusing unknown keys makes a misspelt optional key an error instead of a silent fallback to
  // its default. A new key must therefore be added to the list at the call as well as read. In the
  // body, the plain name where is the parameter, already moved from; Fail sees the member.
  Node(const json& value, std::string where, std::initializer_list<std::string_view> allowed)
      : value(value), where(std::move(where)) {
    // Must come before the loop, since items() also accepts arrays and would walk their indices as
    // keys.
    if (!value.is_object()) Fail("expected an object");
    for (const auto& item : value.items()) {
      bool known = false;
      for (std::string_view key : allowed) known = known || key == item.key();
      if (!known) Fail(item.key(), "unknown key");
    }
  }

  // A key whose value is null still counts as present, so the readers below refuse it for its type
  // instead of using the fallback.
  bool Has(std::string_view key) const { return value.contains(key); }
  const json& At(std::string_view key) const { return value.at(key); }
  std::string Path(std::string_view key) const {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
  }

  [[noreturn]] void Fail(const std::string& message) const {
    throw DescriptionError((where.empty() ? std::string("document") : where) + ": " + message);
  }
  [[noreturn]] void Fail(std::string_view key, const std::string& message) const {
    throw DescriptionError(Path(key) + ": " + message);
  }

  // Both limits are allowed values. The fallback is returned unchecked and may lie outside them:
  // an absent "lowpass" gives 0 although a written one must be at least 10.
  double Number(std::string_view key, double fallback, double min, double max) const {
    if (!Has(key)) return fallback;
    const json& v = At(key);
    if (!v.is_number()) Fail(key, "expected a number");
    const double d = v.get<double>();
    if (!(d >= min && d <= max)) {
      Fail(key,
           "expected a number from " + Format(min) + " to " + Format(max) + ", got " + Format(d));
    }
    return d;
  }

  // A number that must be greater than `min`, not equal to it.
  double Positive(std::string_view key, double fallback, double min, double max) const {
    const double d = Number(key, fallback, min, max);
    // Number has already refused anything below min, so this catches exactly min. The fallback
    // stays exempt.
    if (Has(key) && d <= min) Fail(key, "expected a number above " + Format(min));
    return d;
  }

  int Integer(std::string_view key, int fallback, int min, int max) const {
    if (!Has(key)) return fallback;
    const json& v = At(key);
    if (!v.is_number_integer()) Fail(key, "expected a whole number");
    // Read as a wide type so that the range is checked before narrowing: 3000000000 is refused
    // rather than wrapped into an int.
    const auto i = v.get<long long>();
    if (i < min || i > max) {
      Fail(key,
           "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    return static_cast<int>(i);
  }

  bool Bool(std::string_view key, bool fallback) const {
    if (!Has(key)) return fallback;
    if (!At(key).is_boolean()) Fail(key, "expected true or false");
    return At(key).get<bool>();
  }

  // Takes no fallback: a key read through here is required.
  std::string String(std::string_view key) const {
    if (!Has(key)) Fail(key, "missing");
    if (!At(key).is_string()) Fail(key, "expected a string");
    return At(key).get<std::string>();
  }

  // to_string writes six decimals, which are trimmed for messages: 0.500000 becomes 0.5. For
  // 10.000000 the trimming halts at the point, which goes next, so the zero of 10 survives.
  static std::string Format(double d) {
    std::string s = std::to_string(d);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

 private:
  // Only a reference, so the JSON must outlive the Node. A Node may be built on a temporary only
  // within the expression that creates it, as when ParseTrack passes a resolved instrument
  // straight to ParseInstrument.
  const json& value;
  std::string where;
};

Adsr ParseEnvelope(const json& value, const std::string& where) {
  const Node node(value, where, {"attack", "decay", "sustain", "release"});
  Adsr e;
  // The default of each field is the value Adsr already gives it, so the defaults live in one
  // place.
  e.attack = node.Number("attack", e.attack, 0.0, 30.0);
  e.decay = node.Number("decay", e.decay, 0.0, 30.0);
  e.sustain = node.Number("sustain", e.sustain, 0.0, 1.0);
  e.release = node.Number("release", e.release, 0.0, 30.0);
  return e;
}

Waveform ParseWave(const Node& node, std::string_view key) {
  Waveform wave = Waveform::Sine;
  if (!ParseWaveform(node.String(key), wave)) {
    node.Fail(key, "\"" + node.String(key) + "\" is not one of sine, triangle, saw, square, noise");
  }
  return wave;
}

OscillatorPart ParseOscillator(const json& value, const std::string& where) {
  const Node node(value, where, {"wave", "level", "ratio", "semitones", "cents", "width", "decay"});
  OscillatorPart osc;
  osc.wave = ParseWave(node, "wave");
  osc.level = node.Number("level", osc.level, 0.0, 4.0);
  const double ratio = node.Positive("ratio", 1.0, 0.0, 64.0);
  const double semitones = node.Number("semitones", 0.0, -48.0, 48.0);
  const double cents = node.Number("cents", 0.0, -1200.0, 1200.0);
  // The three tuning keys combine into one frequency factor, with 100 cents to a semitone and 12
  // semitones to a doubling. A ratio of 2 with -12 semitones gives 2 * 0.5 = 1.
  osc.ratio = ratio * std::exp2((semitones + cents / 100.0) / 12.0);
  osc.width = node.Number("width", osc.width, 0.05, 0.95);
  osc.decay = node.Number("decay", osc.decay, 0.0, 60.0);
  return osc;
}

Instrument ParseInstrument(const json& value, const std::string& where) {
  const Node node(value, where,
                  {"about", "wave", "width", "oscillators", "envelope", "gain", "lowpass",
                   "lowpassEnd", "highpass", "glide", "vibrato", "tremolo", "note", "ring"});
  Instrument inst;
  // Equal means both or neither. Both easily happens through "base": when the base has "wave" and
  // the derived instrument adds "oscillators", the merge keeps the two unless the derived one sets
  // "wave" to null, which removes it.
  if (node.Has("wave") == node.Has("oscillators")) {
    node.Fail("give either \"wave\" or \"oscillators\" (a \"base\" may be overridden with null)");
  }
  if (node.Has("wave")) {
    OscillatorPart osc;
    osc.wave = ParseWave(node, "wave");
    osc.width = node.Number("width", osc.width, 0.05, 0.95);
    inst.oscillators.push_back(osc);
  } else {
    if (node.Has("width")) node.Fail("width", "belongs in each of the oscillators");
    const json& list = node.At("oscillators");
    if (!list.is_array() || list.empty()) node.Fail("oscillators", "expected a non-empty list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      inst.oscillators.push_back(
          ParseOscillator(list[i], node.Path("oscillators") + "[" + std::to_string(i) + "]"));
    }
  }
  if (node.Has("envelope"))
    inst.envelope = ParseEnvelope(node.At("envelope"), node.Path("envelope"));
  inst.gain = node.Number("gain", inst.gain, 0.0, 16.0);
  // Here 0 means that no lowpass was given, as a written value starts at 10. The check on
  // lowpassEnd below relies on this.
  inst.lowpass = node.Number("lowpass", 0.0, 10.0, 10000.0);
  inst.lowpassEnd = node.Number("lowpassEnd", 0.0, 10.0, 10000.0);
  if (inst.lowpassEnd > 0.0 && inst.lowpass == 0.0)
    node.Fail("lowpassEnd", "needs a \"lowpass\" to sweep from");
  inst.highpass = node.Number("highpass", 0.0, 10.0, 10000.0);
  // The fallbacks inside this block and the next two apply only when the object is present;
  // without it, the fields keep what Instrument sets.
  if (node.Has("glide")) {
    const Node glide(node.At("glide"), node.Path("glide"), {"semitones", "time"});
    inst.glideSemitones = glide.Number("semitones", 0.0, -48.0, 48.0);
    inst.glideTime = glide.Positive("time", 0.1, 0.0, 10.0);
  }
  if (node.Has("vibrato")) {
    const Node vibrato(node.At("vibrato"), node.Path("vibrato"), {"rate", "cents"});
    inst.vibratoRate = vibrato.Number("rate", 5.0, 0.0, 20.0);
    inst.vibratoCents = vibrato.Number("cents", 10.0, 0.0, 200.0);
  }
  if (node.Has("tremolo")) {
    const Node tremolo(node.At("tremolo"), node.Path("tremolo"), {"rate", "depth"});
    inst.tremoloRate = tremolo.Number("rate", 4.0, 0.0, 20.0);
    inst.tremoloDepth = tremolo.Number("depth", 0.3, 0.0, 1.0);
  }
  inst.ring = node.Bool("ring", false);
  if (node.Has("note")) {
    // The note parser knows nothing of JSON paths, so its error is thrown again with the path of
    // "note" in front.
    try {
      inst.hitNote = ParseNoteName(node.String("note"));
    } catch (const PatternError& e) {
      node.Fail("note", e.what());
    }
  }
  return inst;
}

using JsonMap = std::map<std::string, json>;

// The instrument's document with its "base" chain folded in: each level is a JSON merge patch
// over the one it is based on. A sound's own instrument may be based on a library instrument
// of the same name (to adjust it); anything else that names itself is a cycle.
json ResolveInstrument(const std::string& name, const JsonMap* local,
                       const InstrumentLibrary& library, const std::string& where, int depth) {
  // The first call has depth 0, so up to 17 levels pass. A circle such as a on b on a has no other
  // check and ends here.
  if (depth > 16)
    throw DescriptionError(where + ": \"base\" chain too long or circular at \"" + name + "\"");
  const json* own = nullptr;
  bool isLocal = false;
  // A sound's own instrument hides a library one of the same name.
  if (local) {
    if (auto it = local->find(name); it != local->end()) {
      own = &it->second;
      isLocal = true;
    }
  }
  if (!own) {
    if (auto it = library.find(name); it != library.end()) own = &it->second;
  }
  if (!own) throw DescriptionError(where + ": no instrument \"" + name + "\"");
  if (!own->is_object())
    throw DescriptionError(where + ": instrument \"" + name + "\" is not an object");
  // The end of the chain, returned as a copy that the callers above may patch.
  if (!own->contains("base")) return *own;

  const json& baseName = own->at("base");
  if (!baseName.is_string())
    throw DescriptionError(where + ": \"base\" of \"" + name + "\" must be a string");
  // Say a sound has its own "bass" with base "bass": the scope becomes null and the next lookup
  // finds the library's "bass". Once an instrument comes from the library, the rest of its chain
  // stays there, so a sound's instruments cannot change what a library instrument is built on.
  const std::string base = baseName.get<std::string>();
  // Only a sound's own instrument may reach past itself into the library under its own name.
  const JsonMap* baseScope = (isLocal && base != name) ? local : nullptr;
  if (!isLocal && base == name)
    throw DescriptionError(where + ": instrument \"" + name + "\" is based on itself");
  // The base is the target and this level the patch, so the derived values win. Objects merge key
  // by key, so overriding only the release keeps the rest of the envelope; a list such as
  // "oscillators" is replaced whole; null removes a key.
  json merged = ResolveInstrument(base, baseScope, library, where, depth + 1);
  json patch = *own;
  // ParseInstrument does not list "base" among its keys and would refuse the merged document if it
  // stayed.
  patch.erase("base");
  merged.merge_patch(patch);
  return merged;
}

std::uint32_t NameSeed(const std::string& name) {
  std::uint32_t h = 2166136261u;  // FNV-1a: a stable, distinct noise seed per clip
  // Going through unsigned char keeps the result the same whether plain char is signed or not. The
  // multiplication wraps at 32 bits, which is defined for unsigned types.
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

std::string PatternText(const Node& node) {
  const json& p = node.At("pattern");
  if (p.is_string()) return p.get<std::string>();
  if (p.is_array() && !p.empty()) {
    std::string text;
    for (const json& line : p) {
      if (!line.is_string()) node.Fail("pattern", "expected a string or a list of strings");
      text += line.get<std::string>();
      // Without the space, the last token of one line would fuse with the first of the next. The
      // joined lines are one pattern, so a hold may open a line and extend a note from the line
      // before.
      text += ' ';
    }
    return text;
  }
  node.Fail("pattern", "expected a string or a list of strings");
}

// The instrument comes first because the pattern needs its hit note for x and o. The sound is
// still being filled in: its loop flag and length must be set by now.
Track ParseTrack(const json& value, const std::string& where, const SoundDescription& sound,
                 const JsonMap& local, const InstrumentLibrary& library) {
  const Node node(
      value, where,
      {"about", "instrument", "step", "pattern", "start", "repeat", "transpose", "gain", "echo"});
  Track track;
  track.instrumentName = node.String("instrument");
  const std::string instrumentWhere = node.Path("instrument");
  track.instrument =
      ParseInstrument(ResolveInstrument(track.instrumentName, &local, library, instrumentWhere, 0),
                      instrumentWhere + " \"" + track.instrumentName + "\"");

  const double step = node.Positive("step", 0.25, 0.0, 64.0);
  if (!node.Has("pattern")) node.Fail("pattern", "missing");
  try {
    track.pattern = ParsePattern(PatternText(node), step, track.instrument.hitNote);
  } catch (const PatternError& e) {
    node.Fail("pattern", e.what());
  }
  track.transpose = node.Integer("transpose", 0, -48, 48);
  // Applied after parsing, so hits move along with written notes: an x on 60 with transpose 12
  // becomes 72. The events then hold the final notes, and adding track.transpose to them again
  // would shift them twice.
  for (NoteEvent& event : track.pattern.events) {
    for (int& note : event.notes) {
      note += track.transpose;
      if (note < 0 || note > 127) node.Fail("transpose", "moves a note out of the MIDI range");
    }
  }
  track.startBeat = node.Number("start", 0.0, 0.0, 4096.0);
  track.gain = node.Number("gain", 1.0, 0.0, 16.0);
  if (node.Has("echo")) {
    const Node echo(node.At("echo"), node.Path("echo"), {"beats", "feedback", "mix"});
    track.echo.beats = echo.Positive("beats", 0.75, 0.0, 16.0);
    track.echo.feedback = echo.Number("feedback", 0.3, 0.0, 0.9);
    track.echo.mix = echo.Number("mix", 0.3, 0.0, 1.0);
  }

  if (sound.loop) {
    // A loop tiles its patterns over its whole length; a pattern that does not divide the loop
    // would drift against the others, which is always an authoring slip.
    if (node.Has("repeat")) node.Fail("repeat", "a loop repeats its patterns to fill its length");
    if (track.startBeat >= sound.lengthBeats) node.Fail("start", "is past the end of the loop");
    // The divisor is above 0, since the step is positive and ParsePattern refuses a pattern
    // without steps.
    const double passes = sound.lengthBeats / track.pattern.lengthBeats;
    const long rounded = std::lround(passes);
    // The tolerance absorbs rounding in steps such as a third of a beat. A 16-beat loop takes a
    // 4-beat pattern 4 times, but a 3-beat one gives 5.33, is 0.33 away from 5 and fails. The test
    // for 1 stops a pattern far longer than the loop, whose ratio is close to 0.
    if (rounded < 1 || std::abs(passes - static_cast<double>(rounded)) > 1e-6) {
      node.Fail("pattern", "lasts " + Node::Format(track.pattern.lengthBeats) +
                               " beats, which does not divide the loop's " +
                               Node::Format(sound.lengthBeats));
    }
    track.repeat = static_cast<int>(rounded);
  } else {
    track.repeat = node.Integer("repeat", 1, 1, 256);
  }
  return track;
}

}  // namespace

std::size_t SoundDescription::SampleCount() const {
  // Rounded to the nearest sample, not cut off, so a product just under a whole number does not
  // lose one. Two seconds give 44100.
  return static_cast<std::size_t>(std::llround(LengthSeconds() * kSampleRate));
}

InstrumentLibrary ParseInstrumentLibrary(const json& document) {
  const Node node(document, "", {"about", "instruments"});
  InstrumentLibrary library;
  // A document without "instruments" is a valid, empty library.
  if (!node.Has("instruments")) return library;
  const json& instruments = node.At("instruments");
  if (!instruments.is_object()) node.Fail("instruments", "expected an object");
  // Stored as raw JSON and checked in a second pass, because a "base" may name an entry that comes
  // later in the document.
  for (const auto& [name, value] : instruments.items()) library.emplace(name, value);
  // Every library instrument must stand on its own, so that a mistake shows up here once
  // rather than in whichever sound first uses it.
  for (const auto& [name, value] : library) {
    const std::string where = "instruments." + name;
    // The parsed instrument is dropped; the call is made for the errors it throws. Tracks resolve
    // the raw entry again when they use it.
    ParseInstrument(ResolveInstrument(name, nullptr, library, where, 0), where);
  }
  return library;
}

SoundDescription ParseSoundDescription(const json& document, const std::string& name,
                                       const InstrumentLibrary& library) {
  const Node node(document, "",
                  {"about", "loop", "tempo", "beatsPerBar", "bars", "beats", "seconds", "gain",
                   "peak", "seed", "instruments", "tracks"});
  SoundDescription sound;
  sound.name = name;
  sound.loop = node.Bool("loop", false);
  // Tempo and bar size come before the length, which is converted with them.
  sound.tempo = node.Number("tempo", sound.tempo, 20.0, 300.0);
  sound.beatsPerBar = node.Integer("beatsPerBar", sound.beatsPerBar, 1, 16);
  const int lengths = int{node.Has("bars")} + int{node.Has("beats")} + int{node.Has("seconds")};
  if (lengths != 1) node.Fail("give exactly one of \"bars\", \"beats\", \"seconds\"");
  // Whichever key is used, the length is kept in beats: 4 bars of 4 give 16, and 30 seconds at
  // tempo 120 give 30 * 120 / 60 = 60.
  if (node.Has("bars"))
    sound.lengthBeats = node.Positive("bars", 0.0, 0.0, 256.0) * sound.beatsPerBar;
  if (node.Has("beats")) sound.lengthBeats = node.Positive("beats", 0.0, 0.0, 1024.0);
  if (node.Has("seconds"))
    sound.lengthBeats = node.Positive("seconds", 0.0, 0.0, 60.0) * sound.tempo / 60.0;
  // Checked after the conversion because the limits on bars and beats alone do not bound the time:
  // 1024 beats at tempo 120 last 512 seconds.
  if (sound.LengthSeconds() > 60.0) node.Fail("the clip is longer than 60 seconds");
  if (sound.SampleCount() == 0) node.Fail("the clip is shorter than one sample");
  sound.gain = node.Number("gain", sound.gain, 0.0, 16.0);
  if (node.Has("peak")) sound.peakDb = node.Number("peak", 0.0, -60.0, 0.0);
  // Without a "seed" the name decides, so a clip keeps its seed from run to run but gets another
  // one when renamed.
  sound.seed = node.Has("seed") ? static_cast<std::uint32_t>(node.Integer("seed", 0, 0, 2147483647))
                                : NameSeed(name);

  JsonMap local;
  if (node.Has("instruments")) {
    const json& instruments = node.At("instruments");
    if (!instruments.is_object()) node.Fail("instruments", "expected an object");
    for (const auto& [key, value] : instruments.items()) local.emplace(key, value);
    // Checks each of the sound's own instruments, even those no track uses, once they are all in
    // the map and can be based on one another.
    for (const auto& [key, value] : local) {
      const std::string where = "instruments." + key;
      ParseInstrument(ResolveInstrument(key, &local, library, where, 0), where);
    }
  }
  if (!node.Has("tracks")) node.Fail("tracks", "missing");
  const json& tracks = node.At("tracks");
  if (!tracks.is_array() || tracks.empty()) node.Fail("tracks", "expected a non-empty list");
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    sound.tracks.push_back(
        ParseTrack(tracks[i], "tracks[" + std::to_string(i) + "]", sound, local, library));
  }
  return sound;
}

namespace {

json ReadJsonFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) throw DescriptionError(path.string() + ": cannot open");
  try {
    return json::parse(file);
  } catch (const json::parse_error& e) {
    throw DescriptionError(path.string() + ": " + e.what());
  }
}

}  // namespace

InstrumentLibrary LoadInstrumentLibrary(const std::filesystem::path& path) {
  try {
    return ParseInstrumentLibrary(ReadJsonFile(path));
  } catch (const DescriptionError& e) {
    const std::string message = e.what();
    // ReadJsonFile has already put the path in front of its own messages. This tests whether the
    // text starts with it and, if so, passes the exception on unchanged so the path is not
    // doubled.
    if (message.rfind(path.string(), 0) == 0) throw;
    throw DescriptionError(path.string() + ": " + message);
  }
}

SoundDescription LoadSoundDescription(const std::filesystem::path& path,
                                      const InstrumentLibrary& library) {
  // Kept outside the try because its errors already carry the path.
  const json document = ReadJsonFile(path);
  try {
    // The file name without its extension becomes the sound's name, and through it the default
    // seed: door.json gives "door".
    return ParseSoundDescription(document, path.stem().string(), library);
  } catch (const DescriptionError& e) {
    throw DescriptionError(path.string() + ": " + e.what());
  }
}

}  // namespace Kelo::Synth
