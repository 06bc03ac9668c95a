// kelo-synth: renders sound descriptions into WAV clips.
//
//   kelo-synth [--library FILE] --out DIR SOUND.json...   render each SOUND to DIR/SOUND.wav
//   kelo-synth [--library FILE] --check SOUND.json...     parse only
//   --stats prints each clip's length, peak and RMS level.
// Exits 1 and names the file and the place in it on the first bad description.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "synth/mixer.h"
#include "synth/renderer.h"
#include "synth/sound_description.h"
#include "synth/wav_writer.h"

namespace {

double Decibels(double linear) {
  return linear > 0.0 ? 20.0 * std::log10(linear) : -INFINITY;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Kelo::Synth;
  CLI::App app{"Renders the game's sound descriptions into 16-bit mono 22050 Hz WAV clips."};
  std::string libraryPath;
  std::string outDir;
  std::vector<std::string> sounds;
  bool checkOnly = false;
  bool stats = false;
  app.add_option("--library", libraryPath, "Shared instrument library (JSON)")
      ->check(CLI::ExistingFile);
  app.add_option("--out", outDir, "Folder the clips are written to");
  app.add_flag("--check", checkOnly, "Parse the descriptions without rendering");
  app.add_flag("--stats", stats, "Print length, peak and RMS of each clip");
  app.add_option("sounds", sounds, "Sound descriptions (JSON)")
      ->required()
      ->check(CLI::ExistingFile);
  CLI11_PARSE(app, argc, argv);
  if (!checkOnly && outDir.empty()) {
    std::fprintf(stderr, "kelo-synth: --out is required unless --check is given\n");
    return 2;
  }

  try {
    InstrumentLibrary library;
    if (!libraryPath.empty()) library = LoadInstrumentLibrary(libraryPath);
    for (const std::string& path : sounds) {
      const SoundDescription sound = LoadSoundDescription(path, library);
      if (checkOnly) continue;
      const auto started = std::chrono::steady_clock::now();
      const std::vector<float> samples = RenderSound(sound);
      WriteWavFile(std::filesystem::path(outDir) / (sound.name + ".wav"), ToPcm16(samples));
      if (stats) {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::printf("%-16s %6.2f s %s peak %6.1f dBFS  rms %6.1f dBFS  (%.2f s to render)\n",
                    sound.name.c_str(), sound.LengthSeconds(), sound.loop ? "loop" : "once",
                    Decibels(PeakOf(samples)), Decibels(RmsOf(samples)), took.count());
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelo-synth: %s\n", e.what());
    return 1;
  }
  return 0;
}
